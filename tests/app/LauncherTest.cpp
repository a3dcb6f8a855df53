/*
 * Tests the launcher's command line at two levels. The LaunchOptions tests call Parse in this
 * process and compare the fields it fills, or the one-line error it leaves. The Launcher tests run
 * the built program at GS_GEARSPRINT through a shell and judge it by exit status, printed text,
 * log and screenshot. Those that need files take an empty folder from RunFolder, pass paths inside
 * it on the command line, and read the results once Launch has returned, when the process has
 * ended. They delete the folder as their last step, so a failed ASSERT, which leaves the test
 * early, keeps it on disk.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/LaunchOptions.h"

namespace gs {
namespace {

// Parse takes the arguments without the program name and answers with an optional: filled when the
// whole list is accepted, empty with a message in error when it is refused. One long valid list
// checks that flags with a value and flags without one can follow each other without shifting.
TEST(LaunchOptions, FlagsSetTheSwitchesAndBadOnesAreRefusedInOneLine) {
    std::string error;
    const std::optional<LaunchOptions> options = LaunchOptions::Parse({"--development",
                                                                       "--autoplay",
                                                                       "--data-dir",
                                                                       "/tmp/x",
                                                                       "--checkpoint-touch",
                                                                       "turn",
                                                                       "--window",
                                                                       "800x600",
                                                                       "--fullscreen",
                                                                       "--headless",
                                                                       "--games",
                                                                       "3",
                                                                       "--screenshot",
                                                                       "s.png",
                                                                       "--reference-dpi",
                                                                       "180",
                                                                       "--belt-speed",
                                                                       "0.25",
                                                                       "--one-player-dev-game",
                                                                       "--display-changelog",
                                                                       "--cloud-with-ai",
                                                                       "--main-menu-mini-game",
                                                                       "--frames",
                                                                       "50",
                                                                       "--support-mail",
                                                                       "help@example.org",
                                                                       "--seed",
                                                                       "7"},
                                                                      error);
    // Has to be an ASSERT: the following lines dereference the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(options) << error;
    const GameManager::Switches& s = options->switches;
    EXPECT_EQ(s.releaseType, GameManager::ReleaseType::DEVELOPMENT);
    EXPECT_TRUE(s.autoplayTestMode && s.onePlayerGameInDevRelease && s.displayChangelog && s.cloudWithAi &&
                s.enableMainMenuMiniGame);
    EXPECT_EQ(s.checkpointTouch, GameManager::CheckpointTouch::TURN);
    EXPECT_EQ(s.referenceDPI, 180);
    // 0.25 is a power of two and exact in binary floating point, so plain equality holds; a value
    // such as 0.1 would need a tolerance.
    EXPECT_EQ(s.beltSpeed, 0.25f);
    // No online flag was given, so the start scene keeps its default, even with the menu's mini
    // game switched on.
    EXPECT_EQ(s.mainMenuScene, "MainMenu");
    EXPECT_EQ(options->dataDir, "/tmp/x");
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_TRUE(options->fullscreen && options->headless);
    EXPECT_EQ(options->games, 3);
    EXPECT_EQ(options->frames, 50);
    EXPECT_EQ(options->screenshot, "s.png");
    EXPECT_EQ(options->supportMail, "help@example.org");
    EXPECT_EQ(options->seed, 7u);

    // Rows cover a missing value, zero, a negative number, trailing characters ("2x"), half a pair
    // ("800", "1") and a word without dashes. "0x10" reads as width 0 by height 10, not as
    // hexadecimal. "nan" is accepted by the standard float parsers, and comparisons with it are
    // false, so a range check has to be written to refuse it. The mail address carries a query
    // part that would add a recipient to a mailto link.
    const std::vector<std::vector<std::string>> bad = {{"--speed"},
                                                       {"--games"},
                                                       {"--games", "0"},
                                                       {"--games", "2x"},
                                                       {"--window", "800"},
                                                       {"--window", "0x10"},
                                                       {"--window", "800x-600"},
                                                       {"--frames", "-1"},
                                                       {"--checkpoint-touch", "never"},
                                                       {"--reference-dpi", "0"},
                                                       {"--belt-speed", "nan"},
                                                       {"--data-dir", ""},
                                                       {"--support-mail", "a@b?cc=c@d"},
                                                       {"--puzzle", "0:0"},
                                                       {"--puzzle", "0:999"},
                                                       {"--puzzle", "7:1"},
                                                       {"--puzzle", "1"},
                                                       {"--tutorial", "0"},
                                                       {"autoplay"}};
    for (const std::vector<std::string>& arguments : bad) {
        SCOPED_TRACE(arguments[0]);
        // Cleared for each row, so a message left by the previous row cannot satisfy the check
        // that error is not empty.
        error.clear();
        EXPECT_FALSE(LaunchOptions::Parse(arguments, error));
        EXPECT_FALSE(error.empty());
        // The message itself must hold no line break, which is what lets the launcher's refusal be
        // exactly one line of output.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// --puzzle and --tutorial start the guided modes for "Player" in place of the menu.
TEST(LaunchOptions, PuzzleAndTutorialFlagsStartTheGuidedModes) {
    std::string error;
    const std::optional<LaunchOptions> puzzle = LaunchOptions::Parse({"--puzzle", "1:2"}, error);
    ASSERT_TRUE(puzzle) << error;
    // FirstGame turns the parsed options into the game to start, and is expected to hold one here
    // because a guided mode was asked for.
    const std::optional<GameLaunch> level = puzzle->FirstGame();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->mode, GameLaunch::PUZZLE);
    // The two numbers of "1:2" both end up in the course name: collection 1 gives C1 and level 2
    // gives Level2.
    EXPECT_EQ(level->course, "C1_Level2");
    EXPECT_EQ(level->collection, 1);
    ASSERT_EQ(level->players.size(), 1u);
    EXPECT_EQ(level->players[0].name, "Player");

    const std::optional<LaunchOptions> tutorial = LaunchOptions::Parse({"--tutorial", "3"}, error);
    ASSERT_TRUE(tutorial) << error;
    const std::optional<GameLaunch> chapter = tutorial->FirstGame();
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->mode, GameLaunch::TUTORIAL);
    // Argument 3 becomes index 2. Argument 0 would become -1, and the first test expects it to be
    // refused.
    EXPECT_EQ(chapter->tutorialChapter, 2) << "chapters count from 1 on the command line";
}

// Checks that joining and creating fill the same online options with different modes, and that a
// server address by itself does not select the online flow.
TEST(LaunchOptions, OnlineFlagsChooseTheFlowInPlaceOfTheMenuAndRefuseKeysThatCannotNameALobby) {
    std::string error;
    const std::optional<LaunchOptions> join = LaunchOptions::Parse(
        {"--online-join", "3f2b9c1e-0d4a_Room7", "--online-name", "Zo\xC3\xAB", "--online-times", "6,3,2",
         "--online-course", "Chess", "--server", "unix:///tmp/gs.sock"},
        error);
    ASSERT_TRUE(join) << error;
    EXPECT_EQ(join->online.mode, OnlineLauncher::Options::Mode::JOIN);
    EXPECT_EQ(join->online.key, "3f2b9c1e-0d4a_Room7");
    // The two escaped bytes are the UTF-8 form of a single letter; they must arrive unchanged.
    EXPECT_EQ(join->online.playerName, "Zo\xC3\xAB");
    // The list is positional: "6,3,2" gives 6 seconds for instructions, 3 for actions and 2 for
    // the cloud wait. Three different numbers make a swap visible.
    EXPECT_EQ(join->online.limits.instructionSeconds, 6);
    EXPECT_EQ(join->online.limits.actionSeconds, 3);
    EXPECT_EQ(join->online.limits.cloudWaitSeconds, 2);
    EXPECT_EQ(join->online.course, "Chess");
    EXPECT_EQ(join->server, "unix:///tmp/gs.sock");
    // Choosing an online flow works by replacing the name of the start scene.
    EXPECT_EQ(join->switches.mainMenuScene, OnlineLauncher::sceneName);
    const std::optional<LaunchOptions> create = LaunchOptions::Parse({"--online-create", "3"}, error);
    ASSERT_TRUE(create) << error;
    EXPECT_EQ(create->online.mode, OnlineLauncher::Options::Mode::CREATE);
    EXPECT_EQ(create->online.lobbyPlayers, 3);
    const std::optional<LaunchOptions> local = LaunchOptions::Parse({"--server", "/tmp/gs.sock"}, error);
    ASSERT_TRUE(local) << error;
    EXPECT_EQ(local->switches.mainMenuScene, "MainMenu") << "a server alone keeps the menu";

    // The accepted key above mixes letters, digits, hyphens and an underscore; slashes, dots, a
    // space or an empty key must fail. Times need exactly three entries, so two and four are both
    // refused, as is a zero. A lobby of 3 is accepted above, while 1 and 7 are not.
    const std::vector<std::vector<std::string>> bad = {{"--online-join", "../_register"},
                                                       {"--online-join", "a key"},
                                                       {"--online-join", ""},
                                                       {"--online-create", "1"},
                                                       {"--online-create", "7"},
                                                       {"--online-times", "5,3"},
                                                       {"--online-times", "0,3,2"},
                                                       {"--online-times", "5,3,2,1"},
                                                       {"--online-name", ""},
                                                       {"--online-course", "../Chess"},
                                                       {"--server", ""}};
    for (const std::vector<std::string>& arguments : bad) {
        // The flags repeat, so the trace includes the value too. This reads arguments[1]
        // unchecked: every row in this table needs two elements.
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        error.clear();
        EXPECT_FALSE(LaunchOptions::Parse(arguments, error));
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// What a run of the launcher printed and how it ended.
struct RunResult {
    // Stays -1 when the command could not be started or did not exit normally. Real exit codes run
    // from 0 to 255, so the two cannot be confused.
    int status = -1;
    std::string out;
};

// Runs the text through the shell and blocks until the command ends; there is no timeout. Callers
// pass finished shell text, since nothing is quoted here. Standard error is merged into out, so
// checks on the output cover both streams.
RunResult Launch(const std::string& command) {
    RunResult run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    // The pipe is read to its end before pclose, because closing it early could end a program that
    // is still writing and change its status. Appending by count means the buffer needs no
    // terminator.
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose returns a packed wait status, not the exit code: on Linux exit code 2 arrives as 512
    // and is unpacked to 2 here.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A run's own folder under the temporary directory.
std::filesystem::path RunFolder(const std::string& name) {
    // The process id separates test processes running at the same time, and the name separates
    // tests within one process: id 1234 and "window" give gs-launch-1234-window.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gs-launch-" + std::to_string(::getpid()) + "-" + name);
    // Process ids are reused, so an earlier failed run may have left this folder. Emptying it
    // keeps an old log or screenshot from passing for a new one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Checks that a screenshot shows a board: many colours, none covering most of the picture.
void ExpectBoardPicture(const std::filesystem::path& png, int width, int height) {
    int w = 0, h = 0, channels = 0;
    // The final 3 forces red, green and blue whatever the file stores, so the step of 3 bytes per
    // pixel below is right; channels receives the file's own count.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    std::map<uint32_t, int> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + 3 * i;
        // Keeps the top four bits of each channel, so close shades share one of 4096 buckets and
        // slight shading does not pass for many colours. Example: (200, 100, 50) becomes 12, 6, 3,
        // which is key 0xC63.
        ++counts[(uint32_t(p[0] >> 4) << 8) | (uint32_t(p[1] >> 4) << 4) | uint32_t(p[2] >> 4)];
    }
    stbi_image_free(pixels);
    // At 480x270 there are 129600 pixels, so the largest bucket must stay below 97200. A blank
    // picture has one bucket holding everything and fails both checks.
    int largest = 0;
    for (const auto& [colour, count] : counts) largest = std::max(largest, count);
    EXPECT_GT(counts.size(), 50u) << "a board has many colours";
    // The camera's widest zoom leaves a margin of background around the board.
    EXPECT_LT(largest, w * h * 3 / 4) << "no colour fills the picture";
}

TEST(Launcher, AnUnknownFlagOrBadValueEndsWithOneLineAndStatus2) {
    // A server address that is none, and a server without the game's password.
    for (const char* arguments : {"--no-such-flag", "--games many", "--window 12", "--server ftp://host/x",
                                  "--server redis://host:port", "--online-join ../x"}) {
        // The password variables are removed from the environment, so the result does not depend
        // on what is set on the machine running the test.
        const RunResult run = Launch("env -u GS_CLOUD_PASSWORD -u GS_CLOUD_PASSWORD_FILE " +
                                     std::string(GS_GEARSPRINT) + " " + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Counts line breaks over both output streams, so a stray log line beside the error fails
        // this too.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    }
    const RunResult help = Launch(std::string(GS_GEARSPRINT) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

TEST(Launcher, HeadlessAutoplayPlaysOneGameAndWritesTheLastFrame) {
    // The picture, saved data and log go into this folder. Both display variables are unset for
    // the run, so it has to work without a desktop.
    const std::filesystem::path folder = RunFolder("headless");
    const std::filesystem::path shot = folder / "shot.png";
    // The menu of the autoplay test mode draws the course: seed 2 gives Chess,
    // a race of a few rounds.
    const RunResult run =
        Launch("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(GS_GEARSPRINT) +
               " --headless --autoplay --games 1 --seed 2 --window 480x270 --screenshot " + shot.string() +
               " --data-dir " + (folder / "data").string() + " --log " + (folder / "log").string());
    // Checked first, since the output and files examined below mean little after a failed run; the
    // program's output is shown as the reason.
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("round 1: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("game 1 on "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1. "), std::string::npos) << "the placings";
    ExpectBoardPicture(shot, 480, 270);
    // The changelog recorded the running version; the game saved its records.
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "ApplicationData"));
    std::filesystem::remove_all(folder);
}

// The online test mode with computer players, on the services of the process:
// a whole match without a server, in which the computer player answers every
// step like a device of its own and nobody is dropped.
TEST(Launcher, TheOnlineTestModeWithComputerPlayersPlaysAWholeMatch) {
    const std::filesystem::path folder = RunFolder("cloud-with-ai");
    const RunResult run =
        Launch("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(GS_GEARSPRINT) +
               " --headless --autoplay --development --cloud-with-ai --online-matchmake --online-course Chess"
               " --online-times 5,3,2 --games 1 --window 160x100 --data-dir " +
               (folder / "data").string() + " --log " + (folder / "log").string());
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream log(folder / "log");
    // A log that cannot be opened gives an empty text, on which the checks for absent messages
    // would pass. The two messages that must be present rule that out.
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    EXPECT_NE(text.find("Writing Dummy AI data"), std::string::npos);
    EXPECT_NE(text.find("PlayManager: final board = "), std::string::npos) << run.out;
    EXPECT_EQ(text.find("No response from player"), std::string::npos)
        << "the computer player answered itself";
    EXPECT_EQ(text.find("timed out in"), std::string::npos);
    EXPECT_NE(run.out.find("game 1 on Chess after "), std::string::npos);
    std::filesystem::remove_all(folder);
}

// The window on a real X server: it opens, shows the autoplay game's board and
// ends after its frames. (A whole game in the window runs on the real clock,
// too long for a test on a busy machine; the headless test plays one.)
TEST(Launcher, UnderAnXServerTheWindowShowsTheGame) {
    // The shell answers non-zero when the tool is not found, and the test is then skipped instead
    // of failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::filesystem::path folder = RunFolder("window");
    const std::filesystem::path shot = folder / "shot.png";
    // The -a option picks a free display number, so parallel runs do not collide. The 800x600
    // virtual screen leaves room for the 480x270 window, and the dummy audio driver removes the
    // need for a sound device.
    const RunResult run = Launch(
        "xvfb-run -a -s '-screen 0 800x600x24' env SDL_AUDIODRIVER=dummy " + std::string(GS_GEARSPRINT) +
        " --autoplay --frames 150 --seed 1 --window 480x270 --screenshot " + shot.string() + " --data-dir " +
        (folder / "data").string() + " --log " + (folder / "log").string());
    ASSERT_EQ(run.status, 0) << run.out;
    ExpectBoardPicture(shot, 480, 270);
    std::ifstream log(folder / "log");
    const std::string text{std::istreambuf_iterator<char>(log), {}};
    // Guards against a run that fell back to offscreen drawing, which could still produce a good
    // picture.
    EXPECT_EQ(text.find("(offscreen)"), std::string::npos) << "a real window";
    EXPECT_NE(text.find("DesktopLoop: the first frame of the play scene is drawn"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gs
