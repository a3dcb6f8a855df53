#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gs::serial {

// Whole-file reads and writes for the saved records. A write goes to
// "<name>.tmp" in the same folder, is flushed to the disk and then renamed over
// the old file, so a crash or a full disk mid-write leaves the previous record
// as it was. A read opens the file without blocking and reads it only when it
// is a regular file no larger than a cap, so neither a named pipe nor a device
// nor a huge file in the record's place can hold or flood the game.
class RecordFile {
public:
    // Writes `bytes` as the new content of `path`; false (with `error`) on failure.
    static bool Write(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);
    // The content of `path`, or none (with `error`) when it is missing, unreadable, not a regular
    // file or over `maxBytes`.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path, size_t maxBytes,
                                                    std::string& error);
    // Deletes `path` when it exists; false (with `error`) only when an existing file could not be deleted.
    static bool Remove(const std::filesystem::path& path, std::string& error);
};

}  // namespace gs::serial
