#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cloud/server/RedisTestServer.h"
#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/GameWindow.h"

namespace gs::e2e {
namespace {

namespace fs = std::filesystem;

// One game window of an online run, with its log in a file.
class OnlineWindow {
public:
    OnlineWindow(const fs::path& folder, const std::string& name, const std::vector<std::string>& online,
                 const std::vector<std::string>& environment)
        : folder(folder), name(name), environment(environment) {
        fs::create_directories(folder / (name + "-data"));
        fs::remove(Log());
        std::vector<std::string> arguments = {GS_GEARSPRINT,
                                              "--development",
                                              "--autoplay",
                                              "--window",
                                              "768x432",
                                              "--online-times",
                                              "5,3,2",
                                              "--online-course",
                                              "Chess",
                                              "--log",
                                              Log().string(),
                                              "--data-dir",
                                              (folder / (name + "-data")).string()};
        arguments.insert(arguments.end(), online.begin(), online.end());
        game = ChildProcess::Start(arguments, environment, -1, folder / (name + ".out"));
    }
    ~OnlineWindow() {
        if (game) game->Stop();
    }

    bool Started() const { return game.has_value(); }
    fs::path Log() const { return folder / (name + ".log"); }

    // The first match of `pattern`'s group in a log line, waiting at most `seconds`.
    std::optional<std::string> WaitForMatch(const std::string& pattern, double seconds) {
        const std::regex expression(pattern);
        std::optional<std::string> found;
        WaitFor(
            [&] {
                for (const std::string& line : FileLines(Log())) {
                    std::smatch match;
                    if (std::regex_search(line, match, expression)) {
                        found = match.size() > 1 ? match[1].str() : match[0].str();
                        return true;
                    }
                }
                return !game->Running();
            },
            seconds);
        return found;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : FileLines(Log()))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Runs xdotool with these commands.
    bool Xdotool(const std::vector<std::string>& commands) const {
        std::vector<std::string> arguments = {"xdotool"};
        arguments.insert(arguments.end(), commands.begin(), commands.end());
        return RunForOutput(arguments, environment, 10).has_value();
    }
    // The visible game windows.
    std::vector<std::string> Windows() const {
        const std::optional<std::string> found = RunForOutput(
            {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Gearsprint"}, environment, 30);
        std::vector<std::string> windows;
        std::istringstream lines(found.value_or(""));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) windows.push_back(line);
        return windows;
    }
    // The window as the X server shows it, written to `picture`.png in the folder.
    void Screenshot(const std::string& picture) const {
        const fs::path dump = folder / (picture + ".xwd");
        if (!RunForOutput({"xwd", "-silent", "-id", window, "-out", dump.string()}, environment, 20)) return;
        std::ifstream in(dump, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Picture::FromXwd(bytes).WritePng(folder / (picture + ".png"));
        fs::remove(dump);
    }

    std::string window;

private:
    fs::path folder;
    std::string name;
    std::vector<std::string> environment;
    std::optional<ChildProcess> game;
};

// Two game windows on one X server meet online through a private server:
// the first creates a lobby, the second joins it by the lobby's key, the
// creator's lobby panel lists both and its start button, clicked with the
// mouse, starts the match; both windows then play a round to the same board.
TEST(DesktopOnline, TwoWindowsMeetInALobbyStartedWithTheMouseAndPlayARound) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "redis-server"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    test::RedisTestServer server;
    ASSERT_TRUE(server.Ready()) << server.Error();
    std::optional<VirtualDisplay> display = VirtualDisplay::Start(1600, 500);
    ASSERT_TRUE(display) << "no X server";
    const fs::path folder = fs::current_path() / "online_lobby";
    fs::create_directories(folder);
    const CloudCredentials game = server.GameCredentials();
    const std::vector<std::string> environment = {
        display->Environment(),  "GS_CLOUD_USER=" + game.user,  "GS_CLOUD_PASSWORD=" + game.password,
        "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0", "LP_NUM_THREADS=1"};
    const std::string socket = server.Endpoint().socketPath;

    OnlineWindow ann(folder, "ann", {"--server", socket, "--online-create", "0", "--online-name", "Ann"},
                     environment);
    ASSERT_TRUE(ann.Started());
    const std::optional<std::string> key = ann.WaitForMatch("Server is creating lobby ([0-9a-f-]+)", 60);
    ASSERT_TRUE(key) << "no lobby; see " << ann.Log();
    const std::vector<std::string> first = ann.Windows();
    ASSERT_EQ(first.size(), 1u);
    ann.window = first.front();
    ASSERT_TRUE(ann.Xdotool({"windowmove", ann.window, "0", "0"}));

    OnlineWindow ben(folder, "ben", {"--server", socket, "--online-join", *key, "--online-name", "Ben"},
                     environment);
    ASSERT_TRUE(ben.Started());
    ASSERT_TRUE(ben.WaitForMatch("Client is waiting to enter lobby", 60)) << "see " << ben.Log();
    for (int tries = 0; tries < 20 && ben.window.empty(); ++tries)
        for (const std::string& window : ben.Windows())
            if (window != ann.window) ben.window = window;
    ASSERT_FALSE(ben.window.empty());
    ASSERT_TRUE(ben.Xdotool({"windowmove", ben.window, "800", "0"}));

    // The button can be pressed once both are in the lobby; nothing starts before.
    const std::optional<std::string> button =
        ann.WaitForMatch("the lobby's start button is at ([0-9]+, [0-9]+)", 60);
    ASSERT_TRUE(button) << "see " << ann.Log();
    const std::string x = button->substr(0, button->find(','));
    const std::string y = button->substr(button->find(' ') + 1);
    ann.Screenshot("ann-lobby");
    ben.Screenshot("ben-lobby");
    EXPECT_FALSE(ann.Logged("Match found")) << "the match waits for the button";
    ASSERT_TRUE(ann.Xdotool({"mousemove", "--window", ann.window, x, y, "click", "1"}));

    const std::string round = "PlayManager: board after round 1 = ([0-9a-f]+)";
    const std::optional<std::string> annBoard = ann.WaitForMatch(round, 120);
    const std::optional<std::string> benBoard = ben.WaitForMatch(round, 60);
    ASSERT_TRUE(annBoard) << "see " << ann.Log();
    ASSERT_TRUE(benBoard) << "see " << ben.Log();
    EXPECT_EQ(*annBoard, *benBoard);
    EXPECT_TRUE(ann.Logged("Match found: id = Friends2-"));
    ann.Screenshot("ann-round");
    ben.Screenshot("ben-round");
}

// The same meeting through the main menu, as two people would: the first
// opens the online panels with the mouse and creates a lobby, the second types
// the lobby's key into the join panel's key field, both name themselves on the
// robot panel, and the creator's lobby start, clicked once both are listed,
// starts the match; both windows then play a round to the same board.
TEST(DesktopOnline, TwoWindowsMeetThroughTheMenuByATypedKeyAndPlayARound) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "redis-server"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    test::RedisTestServer server;
    ASSERT_TRUE(server.Ready()) << server.Error();
    const fs::path folder = fs::current_path() / "online_menu";
    const CloudCredentials game = server.GameCredentials();
    const std::vector<std::string> variables = {"GS_CLOUD_USER=" + game.user,
                                                "GS_CLOUD_PASSWORD=" + game.password, "LP_NUM_THREADS=1"};
    const std::vector<std::string> arguments = {
        "--server", server.Endpoint().socketPath, "--online-times", "5,3,2", "--online-course", "Chess"};

    GameWindow ann(folder / "ann", 768, 432, arguments, variables);
    ASSERT_TRUE(ann.Started());
    // The online button can be pressed once the game is connected.
    ASSERT_TRUE(ann.Click("ClassicButton", 60) && ann.Click("OnlineButton", 60)) << "see " << ann.log();
    ASSERT_TRUE(ann.Click("CreatePrivateButton") && ann.Click("CreateButton")) << "see " << ann.log();
    ASSERT_TRUE(ann.Click("NameInput") && ann.Type("Ann") && ann.WaitForLine("Saving player name = Ann", 10));
    ASSERT_TRUE(ann.Click("StartGameButton"));
    std::string created;
    ASSERT_TRUE(ann.WaitForLine("Server is creating lobby ", 30, &created)) << "see " << ann.log();
    const std::string key = created.substr(created.rfind(' ') + 1);
    ASSERT_FALSE(key.empty());

    GameWindow ben(folder / "ben", 768, 432, arguments, variables);
    ASSERT_TRUE(ben.Started());
    ASSERT_TRUE(ben.Click("ClassicButton", 60) && ben.Click("OnlineButton", 60)) << "see " << ben.log();
    ASSERT_TRUE(ben.Click("JoinPrivateButton"));
    ASSERT_TRUE(ben.WaitForWidget("JoinButton", 10, false)) << "the join button shows";
    EXPECT_FALSE(ben.WaitForWidget("JoinButton", 3)) << "and cannot be pressed without a key";
    ASSERT_TRUE(ben.Click("JoinKeyInput") && ben.Type(key));
    ben.Screenshot("ben-join");
    ASSERT_TRUE(ben.Click("JoinButton")) << "a typed key that fits can be joined";
    ASSERT_TRUE(ben.Click("NameInput") && ben.Type("Ben") && ben.WaitForLine("Saving player name = Ben", 10));
    ASSERT_TRUE(ben.Click("StartGameButton"));
    ASSERT_TRUE(ben.WaitForLine("Client is waiting to enter lobby " + key, 30)) << "see " << ben.log();

    // The start can be pressed once both are listed; nothing starts before.
    ASSERT_TRUE(ann.WaitForWidget("Start", 60)) << "see " << ann.log();
    ann.Screenshot("ann-lobby");
    ben.Screenshot("ben-lobby");
    EXPECT_FALSE(ann.WaitForLine("Match found", 0)) << "the match waits for the button";
    ASSERT_TRUE(ann.Click("Start"));

    std::string annLine;
    std::string benLine;
    const std::string round = "PlayManager: board after round 1 = ";
    ASSERT_TRUE(ann.WaitForLine(round, 120, &annLine)) << "see " << ann.log();
    ASSERT_TRUE(ben.WaitForLine(round, 60, &benLine)) << "see " << ben.log();
    EXPECT_EQ(annLine.substr(annLine.find(round)), benLine.substr(benLine.find(round)));
    ann.Screenshot("ann-round");
    ben.Screenshot("ben-round");
}

}  // namespace
}  // namespace gs::e2e
