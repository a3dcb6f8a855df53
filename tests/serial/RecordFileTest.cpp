#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial/RecordFile.h"

namespace gs::serial {
namespace {

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-recordfile-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(RecordFileTest, WritesAndReadsBackARegularFileWithinTheCap) {
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xff};
    std::string error;
    ASSERT_TRUE(RecordFile::Write(folder / "data00", bytes, error)) << error;
    auto read = RecordFile::Read(folder / "data00", bytes.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, bytes);
    EXPECT_FALSE(RecordFile::Read(folder / "data00", bytes.size() - 1, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// Only a regular file is read: a named pipe (which would block the reader for
// ever), a folder, a device or a link to one, and a huge file are refused at
// once, before a byte is read.
TEST_F(RecordFileTest, RefusesWhatIsNoRegularFileOrTooLarge) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(folder / "folder");
    std::filesystem::create_symlink(folder / "pipe", folder / "link-to-pipe");
    std::filesystem::create_symlink("/dev/zero", folder / "link-to-device");
    std::ofstream(folder / "huge").put('x');
    std::filesystem::resize_file(folder / "huge", 1ull << 30);  // sparse: nothing is written

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe", "not a regular file"},   {"link-to-pipe", "not a regular file"},
        {"folder", "not a regular file"}, {"link-to-device", "not a regular file"},
        {"huge", "larger than"},          {"missing", "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(RecordFile::Read(folder / c.name, 16u << 20, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace gs::serial
