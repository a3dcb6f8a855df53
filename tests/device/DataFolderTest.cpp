/*
 * Tests how the data folder is chosen, from an override or from the environment, and which file
 * names it accepts. The override outlives a test, so each test resets it: one before reading the
 * default, the other after setting its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/device/DataFolder.h"

namespace gs {
namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied at once, because changing the variable may invalidate the pointer getenv
        // returned. An unset variable leaves the optional empty, so the destructor can tell it
        // from one set to an empty text.
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataFolder, DefaultFollowsTheEnvironment) {
    DataFolder::ResetPath();
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/data/xdg/gearsprint"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/home/player/.local/share/gearsprint"));
    }
    {
        // A relative XDG_DATA_HOME is ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative");
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/home/player/.local/share/gearsprint"));
    }
}

TEST(DataFolder, OverrideAndSafeNames) {
    DataFolder::SetPath("/tmp/gs-folder");
    EXPECT_EQ(DataFolder::FilePath("data00"), std::filesystem::path("/tmp/gs-folder/data00"));
    EXPECT_EQ(DataFolder::FilePath("ApplicationData"),
              std::filesystem::path("/tmp/gs-folder/ApplicationData"));
    // The explicit length keeps the bytes after the zero in the string. The last name has 256
    // characters, one more than the 255 bytes common Linux file systems allow.
    const std::string bad[] = {"",
                               ".",
                               "..",
                               "../data00",
                               "a/b",
                               "/etc/passwd",
                               "a\\b",
                               "x..y",
                               std::string("a\0b", 3),
                               std::string(256, 'a')};
    for (const auto& name : bad) EXPECT_FALSE(DataFolder::FilePath(name)) << name;
    DataFolder::ResetPath();
    EXPECT_NE(DataFolder::Path(), std::filesystem::path("/tmp/gs-folder"));
}

}  // namespace
}  // namespace gs
