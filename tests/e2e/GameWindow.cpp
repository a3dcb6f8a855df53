/*
 * Starts the game on a private X server and drives it by reading its log and sending input through
 * xdotool. The constructor prepares folder, display, environment and command before Launch, and
 * Restart uses them again. The log is read in two ways: WaitForLine moves the shared position
 * `read` past the lines it examines, while WaitForWidget searches backwards for the newest report
 * and leaves `read` alone. The input methods look up the window id, mark the log's length through
 * Acted and then run xdotool, so that a later widget search can tell new reports from old ones.
 */
#include "tests/e2e/GameWindow.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace gs::e2e {

namespace {

constexpr const char* kReport = "WidgetReport: widgets ";

}  // namespace

GameWindow::GameWindow(const std::filesystem::path& folder, int width, int height,
                       const std::vector<std::string>& arguments, const std::vector<std::string>& variables)
    : folder(folder) {
    // Whatever an earlier run left here is deleted, so that its log lines cannot satisfy a wait.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    display = VirtualDisplay::Start(width + 120, height + 120);
    // `game` then stays empty, and Started answers false.
    if (!display) return;
    environment = {display->Environment(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    environment.insert(environment.end(), variables.begin(), variables.end());
    command = {
        GS_GEARSPRINT, "--development", "--window",   std::to_string(width) + "x" + std::to_string(height),
        "--log",       log().string(),  "--data-dir", dataFolder().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Launch();
}

void GameWindow::Launch() {
    // `starts` is raised only after the name is built: the first run writes gearsprint.out and the
    // second gearsprint-1.out, so a restart does not truncate the earlier output.
    game =
        ChildProcess::Start(command, environment, -1,
                            folder / ("gearsprint" + (starts ? "-" + std::to_string(starts) : "") + ".out"));
    ++starts;
}

void GameWindow::Kill() {
    if (game) game->Kill();
}

bool GameWindow::Restart() {
    if (!display) return false;
    // The game has to end before the rename, or it would go on writing into the renamed log.
    if (game) game->Stop();
    std::error_code ignored;
    std::filesystem::rename(log(), folder / ("game-" + std::to_string(starts) + ".log"), ignored);
    // These positions and the window id belong to the run that ended; keeping them would skip the
    // first lines of the new log and send input to a window that is gone.
    read = actedAt = 0;
    window.reset();
    Launch();
    return Started();
}

GameWindow::~GameWindow() {
    // Ends the game while its X server still runs; `display` is destroyed only after this body.
    if (game) game->Stop();
}

bool GameWindow::WaitForLine(const std::string& text, double seconds, std::string* found) {
    return WaitForLine(
        [&](const std::string& line) {
            if (line.find(text) == std::string::npos) return false;
            if (found) *found = line;
            return true;
        },
        seconds);
}

bool GameWindow::WaitForLine(const std::function<bool(const std::string&)>& match, double seconds) {
    bool seen = false;
    WaitFor(
        [&] {
            const std::vector<std::string> lines = FileLines(log());
            // The matching line is consumed as well, and lines passed over are not offered to
            // later waits. Waits must therefore follow the order in which the game logs.
            for (; read < lines.size() && !seen; ++read) seen = match(lines[read]);
            return seen || !game->Running();
        },
        seconds);
    return seen;
}

std::map<std::string, GameWindow::Widget> GameWindow::ParseReport(const std::string& line) {
    std::map<std::string, Widget> widgets;
    const size_t at = line.find(kReport);
    if (at == std::string::npos) return widgets;
    std::istringstream entries(line.substr(at + std::string(kReport).size()));
    std::string entry;
    while (entries >> entry) {
        // "Name=10,20,100,40,1" gives a usable control at (10, 20), 100 wide and 40 high. The last
        // '=' divides, so a name may contain one; entries without five numbers are skipped.
        const size_t equals = entry.rfind('=');
        Widget widget;
        int usable = 0;
        if (equals == std::string::npos ||
            std::sscanf(entry.c_str() + equals + 1, "%d,%d,%d,%d,%d", &widget.x, &widget.y, &widget.width,
                        &widget.height, &usable) != 5)
            continue;
        widget.interactable = usable != 0;
        widgets[entry.substr(0, equals)] = widget;
    }
    return widgets;
}

std::optional<GameWindow::Widget> GameWindow::WaitForWidget(const std::string& name, double seconds,
                                                            bool usable) {
    std::optional<Widget> widget;
    WaitFor(
        [&] {
            const std::vector<std::string> lines = FileLines(log());
            // The newest report after the last action decides; an action that
            // changed nothing on the screen leaves the report before it standing.
            const bool settled = std::chrono::steady_clock::now() - actedTime > std::chrono::seconds(2);
            // Runs from the last line down to the bound: with 10 lines and actedAt 7 it visits 9,
            // 8 and 7. Two seconds after the action the bound drops to 0.
            for (size_t i = lines.size(); i-- > (settled ? 0 : actedAt);) {
                if (lines[i].find(kReport) == std::string::npos) continue;
                const std::map<std::string, Widget> widgets = ParseReport(lines[i]);
                const auto found = widgets.find(name);
                if (found != widgets.end() && (!usable || found->second.interactable)) widget = found->second;
                // Stopping at the newest report keeps a control that has left the screen from
                // being found in an older one.
                break;
            }
            return widget.has_value() || !game->Running();
        },
        seconds);
    return widget;
}

bool GameWindow::Click(const std::string& name, double seconds) {
    const std::optional<Widget> widget = WaitForWidget(name, seconds);
    const std::optional<std::string> id = WindowId();
    if (!widget || !id) return false;
    // Marked before the input is sent, because the game may log its new report while xdotool is
    // still running.
    Acted();
    return Xdotool({"mousemove", "--window", *id, std::to_string(widget->x + widget->width / 2),
                    std::to_string(widget->y + widget->height / 2), "click", "1"});
}

bool GameWindow::ClickAt(int x, int y) {
    const std::optional<std::string> id = WindowId();
    if (!id) return false;
    Acted();
    return Xdotool({"mousemove", "--window", *id, std::to_string(x), std::to_string(y), "click", "1"});
}

bool GameWindow::Type(const std::string& text) {
    const std::optional<std::string> id = WindowId();
    if (!id) return false;
    Acted();
    // At 60 ms a character, 160 characters take 9.6 seconds, close to the ten that Xdotool allows.
    return Xdotool({"type", "--window", *id, "--delay", "60", text});
}

bool GameWindow::Key(const std::string& key) {
    const std::optional<std::string> id = WindowId();
    if (!id) return false;
    Acted();
    return Xdotool({"key", "--window", *id, key});
}

Picture GameWindow::Screenshot(const std::string& name) {
    const std::optional<std::string> id = WindowId();
    if (!id) return {};
    const std::filesystem::path dump = folder / (name + ".xwd");
    if (!RunForOutput({"xwd", "-silent", "-id", *id, "-out", dump.string()}, environment, 20)) return {};
    std::ifstream in(dump, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Picture picture = Picture::FromXwd(bytes);
    // The result is not checked: the picture is returned even if the PNG cannot be written, and an
    // unreadable dump gives an empty picture and no PNG.
    picture.WritePng(folder / (name + ".png"));
    std::filesystem::remove(dump);
    return picture;
}

std::optional<int> GameWindow::Exit(double seconds) {
    // There is also no status when the game never started. After Kill it is 137, as
    // ChildProcess::Running works it out.
    return game ? game->Wait(seconds) : std::nullopt;
}

bool GameWindow::LaunchClassicThroughMenu(const std::string& name, double seconds) {
    // Only the first click gets `seconds`, since it also waits for the game to come up; the others
    // use Click's default of 20.
    if (!Click("ClassicButton", seconds) || !Click("NewGameButton") || !Click("Chess")) return false;
    // The first tap opens the course, the second goes on to the game's set-up.
    if (!WaitForLine("Showing panel SelectBoardPanel", 10) || !Click("Chess")) return false;
    if (!Click("SelectRobotButton") || !Click("NameInput")) return false;
    if (!Type(name) || !WaitForLine("Saving player name = " + name, 10)) return false;
    return Click("StartGameButton") &&
           WaitForLine("DesktopLoop: the first frame of the play scene is drawn", 60);
}

std::optional<std::string> GameWindow::WindowId() {
    if (window) return window;
    // With --sync xdotool itself waits for a matching window. A found id is kept until Restart, so
    // later calls skip the search.
    const std::optional<std::string> found = RunForOutput(
        {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Gearsprint"}, environment, 30);
    if (!found || found->empty()) return std::nullopt;
    // The search prints one id a line; the first is taken when several windows match.
    window = found->substr(0, found->find('\n'));
    return window;
}

bool GameWindow::Xdotool(const std::vector<std::string>& commands) {
    std::vector<std::string> arguments = {"xdotool"};
    arguments.insert(arguments.end(), commands.begin(), commands.end());
    // Empty output still counts as success: what matters is an exit status of 0 within the time.
    return RunForOutput(arguments, environment, 10).has_value();
}

void GameWindow::Acted() {
    actedAt = FileLines(log()).size();
    actedTime = std::chrono::steady_clock::now();
}

}  // namespace gs::e2e
