#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/DesktopSession.h"

namespace gs::e2e {
namespace {

// The game in a window of its own X server, with its log in a file, driven
// with xdotool; every step waits for the game's own log lines.
class WindowsGame {
public:
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

    explicit WindowsGame(const std::filesystem::path& folder) : folder(folder) {
        std::filesystem::remove_all(folder / "data");
        std::filesystem::create_directories(folder / "data");
        std::filesystem::remove(log());
        display = VirtualDisplay::Start(1280, 800);
        if (!display) return;
        environment = {display->Environment(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
        game = ChildProcess::Start({GS_GEARSPRINT, "--development", "--autoplay", "--window",
                                    std::to_string(WIDTH) + "x" + std::to_string(HEIGHT), "--log",
                                    log().string(), "--data-dir", (folder / "data").string()},
                                   environment, -1, folder / "gearsprint.out");
    }
    ~WindowsGame() {
        if (game) game->Stop();
    }

    bool Started() const { return display && game; }
    std::filesystem::path log() const { return folder / "game.log"; }

    // Waits at most `seconds` for a log line after the last line read that
    // holds `text` and not `unless`; gives the line.
    std::optional<std::string> WaitForLine(const std::string& text, double seconds,
                                           const std::string& unless = {}) {
        std::optional<std::string> found;
        WaitFor(
            [&] {
                const std::vector<std::string> lines = FileLines(log());
                for (; read < lines.size() && !found; ++read)
                    if (lines[read].find(text) != std::string::npos &&
                        (unless.empty() || lines[read].find(unless) == std::string::npos))
                        found = lines[read];
                return found.has_value() || !game->Running();
            },
            seconds);
        return found;
    }

    // The game window's id.
    std::optional<std::string> Window() {
        const std::optional<std::string> found = RunForOutput(
            {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Gearsprint"}, environment, 30);
        if (!found || found->empty()) return std::nullopt;
        return found->substr(0, found->find('\n'));
    }

    // Runs xdotool with these commands.
    bool Xdotool(const std::vector<std::string>& commands) {
        std::vector<std::string> arguments = {"xdotool"};
        arguments.insert(arguments.end(), commands.begin(), commands.end());
        return RunForOutput(arguments, environment, 10).has_value();
    }

    // The window as the X server shows it, also written to `name`.png beside the log.
    Picture Screenshot(const std::string& window, const std::string& name) {
        const std::filesystem::path dump = folder / (name + ".xwd");
        if (!RunForOutput({"xwd", "-silent", "-id", window, "-out", dump.string()}, environment, 20))
            return {};
        std::ifstream in(dump, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Picture picture = Picture::FromXwd(bytes);
        picture.WritePng(folder / (name + ".png"));
        return picture;
    }

private:
    std::filesystem::path folder;
    std::optional<VirtualDisplay> display;
    std::vector<std::string> environment;
    std::optional<ChildProcess> game;
    size_t read = 0;
};

// The mean brightness of a rectangle of the picture.
double Brightness(const Picture& picture, int x0, int y0, int x1, int y1) {
    double sum = 0.0;
    int count = 0;
    for (int y = y0; y < y1 && y < picture.height; ++y)
        for (int x = x0; x < x1 && x < picture.width; ++x, ++count) {
            const uint8_t* p = picture.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return count ? sum / count : 0.0;
}

// The running game under a real X server: a still press of the mouse on the
// board explains the tile under it in the info strip; Escape opens the
// in-game menu, which slides in over the left of the board, and a second
// Escape while it is open leaves the game for the main menu.
TEST(DesktopWindows, AStillPressExplainsATileAndEscapeOpensTheMenuAndLeavesFromIt) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::filesystem::path folder = std::filesystem::current_path() / "in_game_windows";
    std::filesystem::create_directories(folder);
    WindowsGame game(folder);
    ASSERT_TRUE(game.Started()) << "no X server or no game";

    ASSERT_TRUE(game.WaitForLine("Stop camera animation", 60)) << "no game began; see " << game.log();
    ASSERT_TRUE(game.WaitForLine("Controller: camera at rest at ", 30)) << "see " << game.log();
    const std::optional<std::string> window = game.Window();
    ASSERT_TRUE(window);
    const Picture board = game.Screenshot(*window, "1-board");
    ASSERT_GT(board.width, 0);

    // Waits until the rectangle's brightness has moved away from the board's
    // picture; gives the last picture taken.
    auto changed = [&](const std::string& name, int x0, int y0, int x1, int y1) {
        const double before = Brightness(board, x0, y0, x1, y1);
        Picture shown;
        const bool moved = WaitFor(
            [&] {
                shown = game.Screenshot(*window, name);
                return std::abs(Brightness(shown, x0, y0, x1, y1) - before) > 4.0;
            },
            15);
        return moved;
    };

    // The press stays down until the inspector's text shows.
    ASSERT_TRUE(game.Xdotool({"mousemove", "--window", *window, std::to_string(WindowsGame::WIDTH / 2),
                              std::to_string(WindowsGame::HEIGHT / 2), "mousedown", "1"}));
    const std::optional<std::string> tile = game.WaitForLine("BoardSelection: ", 20, "awake");
    const bool explained = tile && changed("2-inspector", 30, 25, 250, 70);
    ASSERT_TRUE(game.Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(tile) << "no inspector came up; see " << game.log();
    EXPECT_TRUE(explained) << "the info strip at the upper left shows the rules";

    ASSERT_TRUE(game.Xdotool({"key", "Escape"}));
    ASSERT_TRUE(game.WaitForLine("InGameWindows: back opens the menu", 20)) << "see " << game.log();
    EXPECT_TRUE(changed("3-menu", 20, 300, 240, 500)) << "the menu slides in over the left of the board";

    ASSERT_TRUE(game.Xdotool({"key", "Escape"}));
    EXPECT_TRUE(game.WaitForLine("InGameWindows: back while the menu is open leaves the game", 20));
    EXPECT_TRUE(game.WaitForLine("MainMenu: Opening Main menu", 30)) << "see " << game.log();
}

}  // namespace
}  // namespace gs::e2e
