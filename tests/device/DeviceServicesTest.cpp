/*
 * Tests the services between the game and the device: stored preferences, opening links, build
 * information and quality levels. The preference tests share a fixture that points the data folder
 * at a temporary place and makes PlayerPrefs forget what it holds, so that values read afterwards
 * come from the file there. The link and quality tests install callbacks that record what they
 * receive in local lists, and remove them before those lists go.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Url.h"
#include "platform/device/Application.h"
#include "platform/device/DataFolder.h"
#include "platform/device/PlayerPrefs.h"
#include "platform/device/QualitySettings.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("gs-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        DataFolder::SetPath(folder);
        // Comes after the new path is set. Reload does not read the file itself: the first access
        // does, which is why a test can still write its own file after this set-up.
        PlayerPrefs::Reload();
    }
    void TearDown() override {
        // The path goes back first, so that a read after the Reload cannot come from the temporary
        // folder.
        DataFolder::ResetPath();
        PlayerPrefs::Reload();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(Preferences, ValuesOfEveryKindSurviveASaveWhateverTheirKeysHold) {
    // In the file a tab separates fields, a line break ends an entry and a backslash starts an
    // escape, so each must be escaped for this text to survive, both as key and as value.
    const std::string awkward = "line\nbreak\ttab\\back slash \xC3\xA9";
    PlayerPrefs::SetString("CloudGameJoinKey", "ABC123");
    PlayerPrefs::SetString(awkward, awkward);
    PlayerPrefs::SetInt("count", -42);
    PlayerPrefs::SetFloat("volume", 0.375f);
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.tmp")) << "written through a renamed temporary file";

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("CloudGameJoinKey"), "ABC123");
    EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
    EXPECT_EQ(PlayerPrefs::GetInt("count"), -42);
    // Compared exactly: 0.375 is 3/8, which a float holds without rounding, so any difference
    // would come from writing or reading the text.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.375f);
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // Another kind, or no value, gives the fallback.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
    PlayerPrefs::DeleteKey("count");
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
}

TEST_F(Preferences, ADamagedFileKeepsItsGoodLinesAndLosesTheRest) {
    std::filesystem::create_directories(folder);
    // Seven of these entries are damaged, from "number" to the line with one field. The entry
    // "zero" is good: its length of 11 is given because the text holds a zero byte, where a plain
    // literal would end.
    std::ofstream(folder / "prefs", std::ios::binary) << "s\tgood\tvalue\n"
                                                      << "i\tnumber\t12x\n"        // not a number
                                                      << "i\thuge\t99999999999\n"  // out of range
                                                      << "f\tnan\tnan\n"           // not finite
                                                      << "x\tkind\tvalue\n"        // unknown kind
                                                      << "s\tescape\tbad\\q\n"     // unknown escape
                                                      << "s\t\tno key\n"           // empty key
                                                      << "only one field\n"
                                                      << std::string("s\tzero\ta\0b\n", 11) << "i\tlast\t5";
    // Starts before the first read, because that read parses the file and logs the count of
    // skipped lines.
    test::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("good"), "value");
    EXPECT_EQ(PlayerPrefs::GetInt("last"), 5) << "a last line without a line break";
    EXPECT_EQ(PlayerPrefs::GetString("zero"), std::string("a\0b", 3));
    for (const char* key : {"number", "huge", "nan", "kind", "escape", ""})
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
    EXPECT_TRUE(log.Contains("PlayerPrefs: skipped 7 damaged line(s)"));
    // A file that is not a file at all reads as empty.
    PlayerPrefs::Reload();
    std::filesystem::remove(folder / "prefs");
    // A folder now stands where the file belongs. Reading finds no entries, and Save must report
    // failure, since a file cannot be renamed over a folder.
    std::filesystem::create_directories(folder / "prefs");
    EXPECT_FALSE(PlayerPrefs::HasKey("good"));
    EXPECT_FALSE(PlayerPrefs::Save());
}

TEST(ApplicationLinks, OnlyWebAndMailLinksGoToTheHandlerAsOneArgument) {
    std::vector<std::string> opened;
    Url::SetOpener([&](std::string_view link) {
        opened.emplace_back(link);
        return true;
    });
    // The scheme matters, in either case of letters: a leading dash, a bare host name or a line
    // break is refused. Shell characters in an accepted link reach the opener unchanged, as part
    // of the one link.
    const struct {
        const char* link;
        bool opens;
    } table[] = {{"https://example.org/privacy?a=1&b=2", true},
                 {"HTTP://example.org", true},
                 {"mailto:help@example.org?subject=a%20b&body=x;$(rm -rf ~)", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"--help", false},
                 {"-https://example.org", false},
                 {"example.org", false},
                 {"", false},
                 {"https://example.org/\nsecond line", false}};
    test::LogCapture log;
    for (const auto& row : table) {
        SCOPED_TRACE(row.link);
        // Cleared for each row, so a refused link must leave the list empty and an accepted one
        // must appear exactly once.
        opened.clear();
        EXPECT_EQ(Application::OpenURL(row.link), row.opens);
        EXPECT_EQ(opened, row.opens ? std::vector<std::string>{row.link} : std::vector<std::string>{});
    }
    Url::SetOpener({});
    // One warning for each of the seven refused rows and none for the three that open.
    EXPECT_EQ(log.Count(Log::Level::WARNING), 7);
}

TEST(ApplicationInfo, VersionAndIdentifierComeFromTheBuild) {
    EXPECT_EQ(Application::identifier(), "gearsprint");
    // The expected version is a macro that comes from outside the sources included here by name,
    // so the test needs no edit when the version changes.
    EXPECT_EQ(Application::version(), GS_PROJECT_VERSION);
    EXPECT_GE(Application::ProcessorCount(), 1);
}

TEST(QualityLevelsOfTheRenderer, ListenersHearEveryChangeAndABadIndexChangesNothing) {
    std::vector<std::pair<int, bool>> heard;
    const int id = QualitySettings::Listen([&](int level, bool expensive) {
        heard.push_back({level, expensive});
    });
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_TRUE(QualitySettings::SetQualityLevel(2, true));
    // With three names the valid indexes are 0 to 2, so 3 and -1 lie just outside. Both are
    // refused, and the level stays at 2.
    EXPECT_FALSE(QualitySettings::SetQualityLevel(3, true));
    EXPECT_FALSE(QualitySettings::SetQualityLevel(-1, false));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::Unlisten(id);
    QualitySettings::SetQualityLevel(1, false);
    // A single entry proves two things: the refused calls told the listener nothing, and neither
    // did the change to level 1 made after Unlisten.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{2, true}}));
}

}  // namespace
}  // namespace gs
