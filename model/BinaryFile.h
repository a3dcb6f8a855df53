#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/device/DataFolder.h"
#include "platform/serial/RecordFile.h"
#include "platform/serial/Schema.h"

namespace gs {

// The base of every saved record: T is the record class itself. It gives the
// record its file in the persistent data folder (one name per record class) and
// its format version, and the four file operations. A file loads only when it
// holds an object of class T whose stored version equals the version the
// constructor set; anything else - a missing, damaged, foreign or hostile file -
// reads as none with a warning, and the caller starts from a fresh record.
// Saving writes the whole record to a temporary file and renames it over the
// old one; a failed save is logged and the game goes on.
template <class T>
class BinaryFile {
public:
    // Name under which the game's stored classes are recorded.
    static constexpr const char* libraryName =
        "GameRecords, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The record's file name inside the data folder, shared by every instance of T.
    static inline std::string fileName;

    // Sets the class-wide file name and this record's version.
    BinaryFile(std::string name, int32_t version) : fileVersion(version) { fileName = std::move(name); }
    // A blank base for a record about to be read from a file.
    explicit BinaryFile(serial::Blank) {}

    // Writes this record's whole object graph to its file.
    void Save() const {
        std::string error;
        auto bytes = serial::Serialize(static_cast<const T&>(*this), libraryName, error);
        if (!bytes) {
            Log::Warning("File: could not save " + fileName + ": " + error);
            return;
        }
        auto path = DataFolder::FilePath(fileName);
        if (!path) {
            Log::Warning("File: refusing to save under the name \"" + fileName + "\"");
            return;
        }
        if (!serial::RecordFile::Write(*path, *bytes, error))
            Log::Warning("File: could not save " + fileName + ": " + error);
    }

    // Reads the record from its file; none when it is missing, unreadable, of
    // another class or of another version. Sets validFile on success.
    std::optional<T> Load() {
        auto path = DataFolder::FilePath(fileName);
        if (!path) {
            Log::Warning("File: refusing to load the name \"" + fileName + "\"");
            return std::nullopt;
        }
        std::string error;
        serial::DecodeLimits limits;
        auto bytes = serial::RecordFile::Read(*path, limits.maxBytes, error);
        if (!bytes) {
            Log::Warning("File: could not load " + fileName + ": " + error);
            return std::nullopt;
        }
        auto record = serial::Deserialize<T>(*bytes, error, limits);
        if (!record) {
            Log::Warning("File: could not load " + fileName + ": " + error);
            return std::nullopt;
        }
        // A file of an older or newer version reads as none without a word.
        if (static_cast<const BinaryFile&>(*record).fileVersion != fileVersion) return std::nullopt;
        validFile = true;
        return record;
    }

    // Logs the check, then tells whether Load gives a record.
    bool HasValidFile() {
        Log::Info("File: Checking if there is a valid file");
        validFile = false;
        Load();
        return validFile;
    }

    // Deletes the file when it exists; a missing file is no error.
    void Erase() const {
        auto path = DataFolder::FilePath(fileName);
        std::string error;
        if (path && !serial::RecordFile::Remove(*path, error))
            Log::Warning("File: could not erase " + fileName + ": " + error);
    }

    // Appends the two stored base members that end every record's member list.
    static serial::ClassSchema<T> WithFileMembers(serial::ClassSchema<T> schema) {
        schema.AddAccess(serial::BaseMember("BinaryFile`1", "fileVersion"),
                         [](T& record) -> int32_t& { return static_cast<BinaryFile&>(record).fileVersion; });
        schema.AddAccess(serial::BaseMember("BinaryFile`1", "DEBUG_PRINT"),
                         [](T& record) -> bool& { return static_cast<BinaryFile&>(record).DEBUG_PRINT; });
        return schema;
    }

protected:
    ~BinaryFile() = default;
    BinaryFile(const BinaryFile&) = default;
    BinaryFile(BinaryFile&&) noexcept = default;
    BinaryFile& operator=(const BinaryFile&) = default;
    BinaryFile& operator=(BinaryFile&&) noexcept = default;

private:
    int32_t fileVersion = 0;
    // Set on the instance whose Load succeeded; never stored.
    bool validFile = false;
    bool DEBUG_PRINT = false;
};

}  // namespace gs
