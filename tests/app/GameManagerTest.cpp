#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include "app/ApplicationManager.h"
#include "app/PlayScenesEnd.h"
#include "layouts/Layouts.h"
#include "model/ApplicationData.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/Player.h"
#include "model/PuzzleGameData.h"
#include "model/PuzzleStats.h"
#include "model/PuzzleStats2.h"
#include "model/TutorialGameData.h"
#include "platform/device/QualitySettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "rounds/PlayManager.h"
#include "tests/app/ShellFixture.h"
#include "ui/menu/CourseCatalogue.h"
#include "ui/menu/PlayerLineup.h"

namespace gs {
namespace {

using StartUp = test::ShellFixture;

// Fills the game manager's classic record with a new game of `players` on
// `course` as the menu does: the person "Player" and computer players.
bool FillClassicGame(const std::string& course, int players) {
    // A course without a layout, or a call before the classic record exists, gives false and
    // leaves the record untouched. Callers assert on the result, so a launch test never goes on
    // with a half-prepared game.
    const std::unique_ptr<BoardConfig> layout = CreateLayout(course);
    if (!layout || !GameManager::classicGameData()) return false;
    PlayerLineup::Options options;
    options.players = players;
    options.toggleColors = {0xFF0000FFu, 0xFF00FF00u};
    *GameManager::classicGameData() =
        PlayerLineup::ClassicLaunch(*layout, {{0, "Player", 0xFF0000FFu}}, options).NewClassicRecord();
    return true;
}

// The position of the first captured line holding `text`, or -1.
int LineOf(const test::LogCapture& log, const std::string& text) {
    // The first match wins, so a text that is logged again later still reports its earliest
    // position, which is what the order check compares. The cast to int leaves room for -1 as the
    // sign of no match.
    for (size_t i = 0; i < log.lines.size(); ++i)
        if (log.lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Boots with nothing stored and checks the log order, then the state of the records, then that the
// menu is reached without a file being written. The DPI line follows from the default of 96: 96 /
// 360 = 0.266667.
TEST_F(StartUp, FirstRunStartsInOrderWithFreshRecordsAndWritesNothing) {
    ApplicationManager& manager = Boot();
    // Each entry is searched for as a substring, so "System has " can stop before the part that
    // depends on the machine.
    const std::vector<std::string> order = {
        "GameManager: " + Application::identifier() + " " + Application::version(),
        "GameManager: screen DPI = 96 and scale DPI = 0.266667", "GameManager: Checking for data to load",
        "GameManager: System has ", "GameManager: data folder " + folder.string()};
    // Starting at -1 makes the first comparison fail for a missing line too, since LineOf then
    // returns -1 and -1 is not greater than -1. After that, each position has to be strictly
    // beyond the one before.
    int previous = -1;
    for (const std::string& text : order) {
        const int at = LineOf(log, text);
        EXPECT_GT(at, previous) << text;
        previous = at;
    }
    EXPECT_TRUE(GameManager::firstRunEver());
    ASSERT_NE(GameManager::applicationData(), nullptr);
    EXPECT_TRUE(GameManager::applicationData()->applicationVersion.empty());
    ASSERT_NE(GameManager::classicGameData(), nullptr);
    EXPECT_EQ(GameManager::classicGameData()->round, 1);
    EXPECT_EQ(GameManager::classicGameData()->difficulty, 1);
    ASSERT_NE(GameManager::classicStats(), nullptr);
    EXPECT_TRUE(GameManager::classicStats()->courses.empty());
    // The two puzzle records differ when nothing is stored: the old one stays null, while the
    // newer one exists and is empty. Code that reads puzzleStats has to allow for null.
    EXPECT_EQ(GameManager::puzzleStats(), nullptr);
    ASSERT_NE(GameManager::puzzleStats2(), nullptr);
    EXPECT_TRUE(GameManager::puzzleStats2()->levelEntries.empty());
    EXPECT_NE(GameManager::puzzleGameData(), nullptr);
    EXPECT_NE(GameManager::tutorialGameData(), nullptr);
    EXPECT_TRUE(GameManager::settings().useAiThreads);
    // Compares addresses, not values: outside a game, settings() hands out the application's own
    // object. During a game it is a different object, as the launch test below checks.
    EXPECT_EQ(&GameManager::settings(), &manager.settings());
    EXPECT_EQ(GameManager::cpuCores(), Application::ProcessorCount());
    EXPECT_FALSE(manager.gameIsRunning);

    // The main menu follows, tracked to the end.
    runtime->Run(2);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "TestMenu");
    // Progress stays at 1 once the load is over; it does not fall back to 0.
    EXPECT_EQ(GameManager::asyncLoadProgress(), 1.0f);
    // The game manager survives the menu's load; nothing was saved.
    EXPECT_EQ(ApplicationManager::instance, &manager);
    EXPECT_EQ(FilesWritten(), 0);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

// Writes `record` as the test's saved file before the shell starts.
template <class T>
void Store(T record) {
    record.Save();
}

// Stores eight old results, two of which (99 and 0) have no new place, so six entries must come
// out. They keep the order of the old list, not that of collection or level: 13 comes first as
// collection 1, level 1, and 7 comes third as collection 0, level 7.
TEST_F(StartUp, OldPuzzleResultsAreConvertedInMemoryInTheirOrder) {
    PuzzleStats old;
    // Old numbers, their stars, and where they went (none: skipped).
    const struct {
        int number, stars;
        std::optional<std::pair<int, int>> converted;
    } table[] = {{13, 3, {{1, 1}}},  {20, 2, {{1, 5}}}, {99, 3, {}}, {7, 1, {{0, 7}}},
                 {15, 2, {{0, 13}}}, {24, 3, {{1, 7}}}, {0, 1, {}},  {22, 1, {{0, 17}}}};
    for (const auto& row : table) old.levelEntries.push_back({"old", 0, row.number, 4, row.stars});
    Store(old);
    // A stored application record is what makes this count as a later run. The next test stores
    // other records but not this one, and firstRunEver is still true there.
    ApplicationData seen;
    seen.applicationVersion = {"1.5"};
    Store(seen);

    Boot();
    EXPECT_FALSE(GameManager::firstRunEver());
    ASSERT_NE(GameManager::puzzleStats(), nullptr) << "the old record is kept";
    EXPECT_EQ(GameManager::puzzleStats()->levelEntries.size(), std::size(table));
    const std::vector<PuzzleStats2::LevelEntry>& entries = GameManager::puzzleStats2()->levelEntries;
    // Walks the converted entries separately from the table, because skipped rows have no entry.
    // Row 99 does not advance it, so row 7 is compared with entries[2].
    size_t next = 0;
    for (const auto& row : table) {
        if (!row.converted) continue;
        SCOPED_TRACE(row.number);
        ASSERT_LT(next, entries.size());
        const PuzzleStats2::LevelEntry& entry = entries[next++];
        EXPECT_EQ(entry.collection, row.converted->first);
        EXPECT_EQ(entry.levelIndex, row.converted->second);
        // The name is built from the new level index, so the stored name "old" does not carry
        // over: old number 20 becomes "Level 5".
        EXPECT_EQ(entry.levelName, "Level " + std::to_string(row.converted->second));
        EXPECT_EQ(entry.levelVersion, 0);
        EXPECT_EQ(entry.stars, row.stars);
        EXPECT_EQ(entry.guid, "");
    }
    // Catches surplus entries, such as one made for a number that should have been skipped, which
    // the loop alone would not notice.
    EXPECT_EQ(next, entries.size());
    // Converted, not saved: the file still holds the old record.
    EXPECT_TRUE(PuzzleStats().Load());
}

// One unreadable file must not affect the others: both statistics records load with their contents
// while the classic game falls back to a fresh record. The failure is logged with the file's name.
TEST_F(StartUp, CurrentPuzzleResultsLoadAsTheyAreAndADamagedGameIsFresh) {
    PuzzleStats2 current;
    current.levelEntries.push_back({"Level 3", 1, 3, 2, 3, "guid-3"});
    Store(current);
    ClassicStats stats;
    stats.courses.emplace_back();
    stats.courses.back().name = "Vault";
    Store(stats);
    // Does no harm if the folder is already there; without the folder the stream below would fail
    // to open and silently write nothing.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "data00", std::ios::binary) << "not a saved game at all";

    Boot();
    EXPECT_EQ(GameManager::puzzleStats(), nullptr);
    ASSERT_EQ(GameManager::puzzleStats2()->levelEntries.size(), 1u);
    EXPECT_EQ(GameManager::puzzleStats2()->levelEntries[0].guid, "guid-3");
    ASSERT_EQ(GameManager::classicStats()->courses.size(), 1u);
    EXPECT_EQ(GameManager::classicStats()->courses[0].name, "Vault");
    // A null player dictionary marks the fresh record, so code that looks up players has to wait
    // until a new game has been filled in.
    EXPECT_FALSE(GameManager::classicGameData()->playerDataDict)
        << "a fresh game in place of the damaged one";
    EXPECT_TRUE(log.Contains("could not load data00"));
    EXPECT_TRUE(GameManager::firstRunEver());
}

// Notes the game-wide settings record in use when it starts.
class SettingsProbe : public Component {
public:
    // Has to be set between adding the component and its Start, which dereferences it without a
    // check.
    std::vector<const Settings*>* seen = nullptr;

protected:
    void Start() override { seen->push_back(&GameManager::settings()); }
};

// A shell whose play scenes are empty stand-ins that count their loads; the
// board scene holds scenery tagged for the low-quality switch.
class LaunchTest : public test::ShellFixture {
protected:
    void SetUp() override {
        test::ShellFixture::SetUp();
        extraScenes.push_back({"SharedBoard", [this](Scene&) { ++loads["SharedBoard"]; }});
        extraScenes.push_back({"GUI", [this](Scene& scene) {
                                   ++loads["GUI"];
                                   scene.CreateObject("GUI").AddComponent<PlayScenesEnd>();
                               }});
        // The menu notes which settings record its start sees.
        extraScenes.push_back({"TestMenu", [this](Scene& scene) {
                                   // The pointer is assigned after AddComponent returns, so this
                                   // relies on Start running later and not inside AddComponent.
                                   scene.CreateObject("Menu").AddComponent<SettingsProbe>().seen =
                                       &menuSettings;
                               }});
        // Two objects carry tags that the low-quality switch removes. The lamp is the control: it
        // must survive, which shows that the switch goes by tag and does not clear the whole
        // scene.
        extraScenes.push_back({"Chess", [this](Scene& scene) {
                                   ++loads["Chess"];
                                   scene.CreateObject("smoke").tag = "BoardSmoke";
                                   scene.CreateObject("box").tag = "Mover";
                                   scene.CreateObject("lamp").tag = "Untagged";
                               }});
    }

    // Runs frames until the game manager's launch has settled.
    void Settle() { runtime->Run(8); }

    // Reading a name that was never loaded creates the counter at 0, so a test can expect 0
    // without preparing it.
    std::map<std::string, int> loads;
    std::vector<const Settings*> menuSettings;
};

// Launches twice with no frame in between, so the second call meets the first still in progress.
// Single load counts and an unchanged game data pointer show that the refusal neither restarts nor
// disturbs the running launch.
TEST_F(LaunchTest, ASecondLaunchWhileOneRunsIsRefusedAndChangesNothing) {
    ApplicationManager& manager = Boot();
    Settle();
    // Set on the application's own settings before the launch, because the game then plays on a
    // copy.
    manager.settings().lowQualityGraphics = true;
    ASSERT_TRUE(FillClassicGame("Chess", 4));
    GameManager::LoadClassic();
    // Taken between the two calls, so that the later comparison shows whether the refused launch
    // replaced it.
    CommonGameData* launched = GameManager::commonGameData();
    GameManager::LoadClassic();
    Settle();
    EXPECT_TRUE(manager.gameIsRunning);
    EXPECT_EQ(launched, &GameManager::classicGameData()->commonGameData);
    EXPECT_EQ(GameManager::commonGameData(), launched);
    EXPECT_EQ(loads["SharedBoard"], 1);
    EXPECT_EQ(loads["GUI"], 1);
    EXPECT_EQ(loads["Chess"], 1);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Chess");
    EXPECT_EQ(GameManager::asyncLoadProgress(), 1.0f);
    EXPECT_GE(LineOf(log, "GameManager: Loading game allready in progress"), 0);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 2)
        << "the refusal, and the stand-in scene without a play manager";
    // Low quality: the board's smoke and movers are off, the rest stays.
    EXPECT_EQ(runtime->FindObject("smoke"), nullptr);
    EXPECT_EQ(runtime->FindObject("box"), nullptr);
    EXPECT_NE(runtime->FindObject("lamp"), nullptr);

    // The game plays on a copy of the settings; the menu starts with the application's own again.
    EXPECT_NE(&GameManager::settings(), &manager.settings());
    GameManager::LoadMainMenu();
    // Checked before a frame runs: the running flag drops within LoadMainMenu itself, not when the
    // menu scene arrives.
    EXPECT_FALSE(manager.gameIsRunning);
    Settle();
    // Two entries, one from the menu at boot and one from the return. Both are the application's
    // own object, so the game's copy is no longer in use when the menu's Start runs.
    EXPECT_EQ(menuSettings, (std::vector<const Settings*>{&manager.settings(), &manager.settings()}));
    // Launching again after the return shows that neither the finished launch nor the earlier
    // refusal blocks a new one.
    GameManager::LoadClassic();
    Settle();
    EXPECT_EQ(loads["Chess"], 2);
}

TEST_F(LaunchTest, ALaunchIntoAMissingSceneIsLoggedAndTheMenuStays) {
    ApplicationManager& manager = Boot();
    Settle();
    ASSERT_TRUE(FillClassicGame("Chess", 2));
    // The name is changed after filling, because FillClassicGame itself needs a course with a
    // layout.
    GameManager::classicGameData()->commonGameData.boardConfigName = "NoSuchCourse";
    GameManager::LoadClassic();
    Settle();
    EXPECT_TRUE(log.Contains("there is no scene called \"NoSuchCourse\""));
    EXPECT_FALSE(manager.gameIsRunning);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "TestMenu");
    // The missing scene is noticed before the first play scene loads, which is why the menu can
    // simply stay.
    EXPECT_EQ(loads["SharedBoard"], 0) << "nothing was unloaded";

    // Only the name is put right; the same record then launches, so the failed attempt leaves no
    // launch marked as in progress.
    GameManager::classicGameData()->commonGameData.boardConfigName = "Chess";
    GameManager::LoadClassic();
    Settle();
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Chess");
}

// The menu in the autoplay test mode over stand-in play scenes whose play manager only waits to be told the
// game is over.
class AutoplayLoop : public test::ShellFixture {
protected:
    void SetUp() override {
        test::ShellFixture::SetUp();
        options.switches.mainMenuScene = ShellScenes::mainMenuScene;
        options.menuBackdrop = false;
        options.switches.autoplayTestMode = true;
        // The shared board loads once per launch, which makes it the place to count launches
        // whatever the course.
        extraScenes.push_back({"SharedBoard", [this](Scene& scene) {
                                   ++launches;
                                   scene.CreateObject("PlayManager").AddComponent<PlayManager>();
                               }});
        // The menu picks the course in this mode, not the test, so every name in the catalogue
        // gets an empty scene to load.
        for (const std::string& course : CourseCatalogue::CourseNames())
            extraScenes.push_back({course, [](Scene&) {}});
    }
    int launches = 0;
};

// Follows the autoplay loop round once: the menu launches a game, the game ends, and the menu
// launches the next with no input. The counts go from one launch to two, with one finished game
// between them.
TEST_F(AutoplayLoop, TheEndOfAGameGoesBackToTheMenuWhichStartsTheNext) {
    ApplicationManager& manager = Boot();
    runtime->Run(8);
    ASSERT_EQ(launches, 1);
    ASSERT_TRUE(manager.gameIsRunning);
    ASSERT_NE(PlayManager::instance(), nullptr);
    EXPECT_TRUE(log.Contains("MainMenu: Trying to start game "));
    const ClassicGameData& record = *GameManager::classicGameData();
    EXPECT_EQ(record.playerDataDict->size(), 4u);
    EXPECT_EQ(record.playerDataDict->get("Player")->type, Player::Type::MAIN);
    EXPECT_EQ(record.playerDataDict->get("Ai3")->type, Player::Type::AI);
    // Far more frames than the 8 a launch is given, so a game that restarted by itself would show
    // up as a second launch.
    runtime->Run(20);
    EXPECT_EQ(launches, 1) << "a game goes on until it is over";

    // This flag is all the test changes. The following 8 frames cover the return to the menu, the
    // count of finished games and the next launch.
    PlayManager::instance()->gameIsFinished = true;
    runtime->Run(8);
    EXPECT_EQ(manager.gamesFinished, 1);
    EXPECT_EQ(launches, 2);
    EXPECT_TRUE(manager.gameIsRunning);
    EXPECT_EQ(log.Count(Log::Level::ERROR), 0);
}

// A missing, zero, negative, NaN or infinite reading is replaced by 96, and usable ones pass
// unchanged. The scale is the DPI over 360, so 144 gives 0.4 and 720 gives 2.
TEST(ScreenDpi, ADisplayWithoutUsableDpiCountsAs96) {
    const struct {
        std::optional<float> reported;
        float dpi;
    } table[] = {{std::nullopt, 96.0f},
                 {0.0f, 96.0f},
                 {-120.0f, 96.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 96.0f},
                 {std::numeric_limits<float>::infinity(), 96.0f},
                 {144.0f, 144.0f},
                 {720.0f, 720.0f}};
    // The reference DPI and the reported DPI are static and outlast this test, so the switches are
    // kept here and put back at the end, where the reported DPI is also cleared.
    const GameManager::Switches saved = GameManager::switches();
    for (const auto& row : table) {
        Screen::SetReportedDpi(row.reported);
        EXPECT_EQ(Screen::dpi(), row.dpi);
        EXPECT_EQ(GameManager::ScaleDPI(), row.dpi / 360.0f);
        EXPECT_TRUE(std::isfinite(GameManager::ScaleDPI()) && GameManager::ScaleDPI() > 0.0f);
    }
    Screen::SetReportedDpi(720.0f);
    EXPECT_EQ(GameManager::ScaleDPI(), 2.0f);
    // Taken literally, a reference of 0 would mean a division by zero; the result stays 720 / 360
    // = 2.
    GameManager::SetReferenceDpi(0);
    EXPECT_EQ(GameManager::ScaleDPI(), 2.0f) << "a reference of 0 is the default";
    GameManager::SetSwitches(saved);
    Screen::SetReportedDpi(std::nullopt);
}

TEST(QualityLevels, ANamedLevelIsSwitchedToAndAnUnknownNameChangesNothing) {
    test::LogCapture log;
    GameManager::SetQualitySetting("Low");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(log.Contains("Quality settings set to Low with index = 0"));
    // The line count is kept to show that an unknown name is ignored silently, with neither a
    // success message nor a warning.
    const size_t lines = log.lines.size();
    GameManager::SetQualitySetting("Ultra");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(log.lines.size(), lines);
    // Moving to index 1 shows that the level can still change, so the 0 after "Ultra" means the
    // name was ignored and not that the level was stuck.
    GameManager::SetQualitySetting("Medium");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

}  // namespace
}  // namespace gs
