/*
 * Checks how the record of application versions is saved to disk and read back, with a byte
 * sequence built by hand as the reference. The fixture points the process-wide data folder at a
 * private one before each test and resets it afterwards, so the tests do not see each other's
 * files. Some tests save through the class and inspect the raw file, others plant altered
 * reference bytes and let the class load them. Because one side is raw bytes, an error made alike
 * in saving and loading would still show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/ApplicationData.h"
#include "platform/device/DataFolder.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// A private data folder for one test, removed afterwards.
class ApplicationDataFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs at the same time apart, and the test name keeps the tests
        // of one run apart.
        folder = std::filesystem::temp_directory_path() /
                 ("gs-appdata-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed before TearDown can leave its folder behind, and process ids are
        // reused. Several tests rely on starting with no file at all.
        std::filesystem::remove_all(folder);
        DataFolder::SetPath(folder);
    }
    void TearDown() override {
        // The path is shared by the whole process, so without the reset later tests would still
        // point at the folder removed on the next line.
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path File() const { return folder / "ApplicationData"; }
    std::vector<uint8_t> FileBytes() const {
        // If the file is missing, the stream yields nothing and the result is an empty vector. A
        // comparison with the reference then fails normally instead of throwing. The empty braces
        // below are the default iterator, which marks the end of a stream.
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(folder);
        // Opening without append cuts off old content, so a shorter sequence leaves no tail. The
        // stream is a temporary and closes at the end of this statement, which puts the bytes in
        // place before the next load.
        std::ofstream(File(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder;
};

void Put(std::vector<uint8_t>& out, std::initializer_list<int> bytes) {
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
}
void PutI32(std::vector<uint8_t>& out, int32_t v) {
    // The lowest byte goes first whatever the machine's own order: 1 becomes 01 00 00 00. The cast
    // to unsigned makes -1 four ff bytes without shifting a negative number.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void PutText(std::vector<uint8_t>& out, const std::string& s) {
    out.push_back(static_cast<uint8_t>(s.size()));  // every text here is shorter than 128 bytes
    out.insert(out.end(), s.begin(), s.end());
}

// The stored form of ApplicationData with applicationVersion = ["1.0.0"], byte by byte.
std::vector<uint8_t> GoldenBytes() {
    // At 127 characters this is the longest text written here, so its length still just fits the
    // limit noted in PutText.
    const std::string list =
        "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    std::vector<uint8_t> b;
    Put(b, {0x00});
    PutI32(b, 1);
    PutI32(b, -1);
    PutI32(b, 1);
    PutI32(b, 0);
    Put(b, {0x0c});
    PutI32(b, 2);
    PutText(b, "GameRecords, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    Put(b, {0x05});
    PutI32(b, 1);
    PutText(b, "ApplicationData");
    PutI32(b, 3);
    PutText(b, "applicationVersion");
    PutText(b, "BinaryFile`1+fileVersion");
    PutText(b, "BinaryFile`1+DEBUG_PRINT");
    Put(b, {0x03, 0x00, 0x00});
    PutText(b, list);
    Put(b, {0x08, 0x01});
    PutI32(b, 2);
    // This byte and the number after it form the pattern that the version test searches for. The
    // zero written next is the value that test changes to 1.
    Put(b, {0x09});
    PutI32(b, 3);
    PutI32(b, 0);
    Put(b, {0x00});
    Put(b, {0x04});
    PutI32(b, 3);
    PutText(b, list);
    PutI32(b, 3);
    PutText(b, "_items");
    PutText(b, "_size");
    PutText(b, "_version");
    Put(b, {0x06, 0x00, 0x00, 0x08, 0x08, 0x09});
    PutI32(b, 4);
    PutI32(b, 1);
    PutI32(b, 1);
    Put(b, {0x11});
    PutI32(b, 4);
    PutI32(b, 1);
    Put(b, {0x06});
    PutI32(b, 5);
    PutText(b, "1.0.0");
    Put(b, {0x0b});
    return b;
}

TEST_F(ApplicationDataFile, SavesTheGoldenBytesAndReadsThemBack) {
    // Guards the reference itself: a slip while editing the bytes stops the test here, before it
    // looks like a fault in Save.
    ASSERT_EQ(GoldenBytes().size(), 528u);
    ApplicationData data;
    data.applicationVersion = {"1.0.0"};
    data.Save();
    EXPECT_EQ(FileBytes(), GoldenBytes());
    EXPECT_FALSE(std::filesystem::exists(folder / "ApplicationData.tmp"));

    test::LogCapture log;
    // A second object does the loading, so the result cannot come from the record still held by
    // the first.
    ApplicationData reader;
    auto loaded = reader.Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->applicationVersion, std::vector<std::string>{"1.0.0"});
    EXPECT_TRUE(reader.HasValidFile());
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
}

TEST_F(ApplicationDataFile, ShorterSaveOverALongerOneAndEmptyRecord) {
    ApplicationData data;
    // Three entries make the first file longer than the second. If the second save did not cut the
    // file, the old tail would remain.
    data.applicationVersion = {"0.9.0", "0.9.1", "1.0.0-a-rather-long-version-name"};
    data.Save();
    data.applicationVersion.clear();
    data.Save();
    auto loaded = ApplicationData().Load();
    ASSERT_TRUE(loaded);
    // An empty list is still a record, which differs from the empty result that Load gives when
    // there is no usable file.
    EXPECT_TRUE(loaded->applicationVersion.empty());
}

TEST_F(ApplicationDataFile, MissingDamagedOrOtherVersionGivesNone) {
    test::LogCapture log;
    ApplicationData reader;
    EXPECT_FALSE(reader.Load());
    EXPECT_FALSE(reader.HasValidFile());
    EXPECT_TRUE(log.Contains("File: Checking if there is a valid file"));
    EXPECT_TRUE(log.Contains("File: could not load ApplicationData"));

    // The same record stored with version 1.
    auto versioned = GoldenBytes();
    const std::vector<uint8_t> rootValues = {0x09, 0x03, 0x00, 0x00, 0x00};
    auto it = std::search(versioned.begin(), versioned.end(), rootValues.begin(), rootValues.end());
    ASSERT_NE(it, versioned.end());
    // Index 5 is the first byte after the five matched ones, the low byte of the stored zero. Only
    // the number changes, and the length stays at 528.
    it[5] = 1;
    WriteFile(versioned);
    // The missing file above may already have caused warnings, so only the difference from this
    // count matters.
    int warnings = log.Count(Log::Level::WARNING);
    EXPECT_FALSE(reader.Load());
    EXPECT_FALSE(reader.HasValidFile());
    // Another version is not a fault: no warning.
    EXPECT_EQ(log.Count(Log::Level::WARNING), warnings);

    // A record of another class in the file.
    auto foreign = GoldenBytes();
    const std::string name = "ApplicationData";
    auto at = std::search(foreign.begin(), foreign.end(), name.begin(), name.end());
    ASSERT_NE(at, foreign.end());
    // Replacing the last letter keeps the length at 15, so the length byte in front stays right
    // and the class name is the only difference.
    at[name.size() - 1] = 'X';
    WriteFile(foreign);
    EXPECT_FALSE(reader.Load());
    EXPECT_TRUE(log.Contains("expected class ApplicationData, found ApplicationDatX"));

    // Damaged: the end record is missing.
    auto damaged = GoldenBytes();
    damaged.pop_back();
    WriteFile(damaged);
    EXPECT_FALSE(reader.Load());
}

TEST_F(ApplicationDataFile, EraseRemovesTheFileAndIgnoresAMissingOne) {
    ApplicationData data;
    data.applicationVersion = {"1.0.0"};
    data.Save();
    ASSERT_TRUE(std::filesystem::exists(File()));
    test::LogCapture log;
    data.Erase();
    EXPECT_FALSE(std::filesystem::exists(File()));
    data.Erase();
    EXPECT_TRUE(log.lines.empty());
    // Erasing leaves the record in memory alone.
    EXPECT_EQ(data.applicationVersion.size(), 1u);
}

TEST_F(ApplicationDataFile, AFailedSaveKeepsTheOldFile) {
    ApplicationData data;
    data.applicationVersion = {"1.0.0"};
    data.Save();
    // A folder in the way of the temporary file makes the next write fail.
    std::filesystem::create_directories(folder / "ApplicationData.tmp" / "x");
    test::LogCapture log;
    // The record in memory now has two versions. The file still matching the one-version reference
    // below proves that the failed save left it untouched.
    data.applicationVersion.push_back("2.0.0");
    data.Save();
    EXPECT_TRUE(log.Contains("File: could not save ApplicationData"));
    EXPECT_EQ(FileBytes(), GoldenBytes());
}

}  // namespace
}  // namespace gs
