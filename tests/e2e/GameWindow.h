#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/DesktopSession.h"

namespace gs::e2e {

// The game in a window of its own X server, a development release with its
// log in a file, driven as a person would: controls are found by name in the
// game's own report of the controls on the screen (never by fixed pixels) and
// clicked with xdotool, keys and text are typed into the window, and every
// wait is for a line of the game's log, with a time limit. Pictures of the
// window go beside the log.
class GameWindow {
public:
    // A control as the game's report lists it: window pixels from the top left.
    struct Widget {
        int x = 0, y = 0, width = 0, height = 0;
        bool interactable = false;
    };

    // Starts the game at `width` x `height` with an empty data folder under
    // `folder` (which is made), `arguments` added to its command line and
    // `variables` ("NAME=value") to its environment.
    GameWindow(const std::filesystem::path& folder, int width, int height,
               const std::vector<std::string>& arguments = {},
               const std::vector<std::string>& variables = {});
    ~GameWindow();

    bool Started() const { return display && game; }
    std::filesystem::path log() const { return folder / "game.log"; }
    std::filesystem::path dataFolder() const { return folder / "data"; }
    // The environment the game runs in (its display), and whether it runs.
    const std::vector<std::string>& Environment() const { return environment; }
    bool Running() { return game && game->Running(); }

    // Waits at most `seconds` for a log line holding `text` after the last
    // line read; `found` gets the line.
    bool WaitForLine(const std::string& text, double seconds, std::string* found = nullptr);
    // The same for the first line after the last line read that `match` takes;
    // `match` sees every line read on the way.
    bool WaitForLine(const std::function<bool(const std::string&)>& match, double seconds);
    // Waits at most `seconds` for a report, newer than the last action, that
    // lists the control `name` (and, when asked, lists it usable); the control, or none.
    std::optional<Widget> WaitForWidget(const std::string& name, double seconds, bool usable = true);
    // Waits for the control and clicks its middle.
    bool Click(const std::string& name, double seconds = 20);
    // Clicks the window pixel (x, y).
    bool ClickAt(int x, int y);
    // Types text or presses a key (xdotool's key names) into the window.
    bool Type(const std::string& text);
    bool Key(const std::string& key);
    // The window as the X server shows it, also written to `name`.png beside the log.
    Picture Screenshot(const std::string& name);
    // Waits at most `seconds` for the game to end; its exit status, or none.
    std::optional<int> Exit(double seconds);
    // Kills the game at once (SIGKILL), as a crash would.
    void Kill();
    // Starts the game again in the same window size and data folder, as a
    // person would after it ended; the log so far is kept as game-N.log.
    bool Restart();

    // From the first panel to a classic game on Chess with one person called
    // `name` and three computer players; true once the game's first frame is drawn.
    bool LaunchClassicThroughMenu(const std::string& name, double seconds = 60);

    // The controls of a report line.
    static std::map<std::string, Widget> ParseReport(const std::string& line);

    // The game window's id, and xdotool run with `commands` on its display.
    std::optional<std::string> WindowId();
    bool Xdotool(const std::vector<std::string>& commands);

private:
    // Starts the game on the display.
    void Launch();
    // Notes the log's length: reports from here on are newer than the action.
    void Acted();

    std::filesystem::path folder;
    std::vector<std::string> command;
    int starts = 0;
    std::optional<VirtualDisplay> display;
    std::vector<std::string> environment;
    std::optional<ChildProcess> game;
    std::optional<std::string> window;
    size_t read = 0;
    size_t actedAt = 0;
    std::chrono::steady_clock::time_point actedTime;
};

}  // namespace gs::e2e
