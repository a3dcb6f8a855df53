#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DesktopSession.h"

namespace gs::e2e {

inline constexpr const char* WIDGETS = "HUD: widgets ";
inline constexpr const char* GAME_ENDED = "HUD: the game has ended";
inline constexpr const char* END_FLAG = "ClassicGameEndMenu: place ";
inline constexpr const char* END_SHOWN = "ClassicGameEndMenu: every place is shown";
inline constexpr const char* SAVED = "PlayManager: Saved data for player ";
inline constexpr const char* ROUND_PLAYED = "PlayManager: Round ";

// One widget of the game's report: its rectangle in window pixels from the top left.
struct Widget {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// The widgets of one report, in its order.
struct Widgets {
    std::vector<Widget> all;

    static Widgets Parse(const std::string& text) {
        Widgets widgets;
        std::stringstream entries(text);
        std::string entry;
        while (std::getline(entries, entry, ';')) {
            std::stringstream fields(entry);
            Widget widget;
            if (fields >> widget.name >> widget.x >> widget.y >> widget.w >> widget.h)
                widgets.all.push_back(widget);
        }
        return widgets;
    }
    const Widget* Find(const std::string& name) const {
        for (const Widget& widget : all)
            if (widget.name == name) return &widget;
        return nullptr;
    }
    // The widgets whose name begins with `prefix`.
    std::vector<Widget> Starting(const std::string& prefix) const {
        std::vector<Widget> found;
        for (const Widget& widget : all)
            if (widget.name.rfind(prefix, 0) == 0) found.push_back(widget);
        return found;
    }
    bool Has(const std::string& prefix) const { return !Starting(prefix).empty(); }
    const Widget* Pointer() const {
        for (const Widget& widget : all)
            if (widget.name.rfind("Pointer:", 0) == 0) return &widget;
        return nullptr;
    }
    bool PointerAt(bool down, int x, int y) const {
        const Widget* pointer = Pointer();
        return pointer && pointer->name == (down ? "Pointer:down" : "Pointer:up") && pointer->x == x &&
               pointer->y == y;
    }
};

// The game in a window of its own X server, with its log in a file, driven
// with xdotool. Every step waits for the game's own log lines.
class WindowGame {
public:
    // Small enough for the software renderer to keep a steady frame rate on a busy machine.
    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

    WindowGame(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
        : folder(folder) {
        std::filesystem::remove_all(folder / "data");
        std::filesystem::create_directories(folder / "data");
        std::filesystem::remove(log());
        display = VirtualDisplay::Start(WIDTH + 100, HEIGHT + 100);
        if (!display) return;
        environment = {display->Environment(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
        std::vector<std::string> command = {
            GS_GEARSPRINT, "--development",
            "--window",    std::to_string(WIDTH) + "x" + std::to_string(HEIGHT),
            "--log",       log().string(),
            "--data-dir",  (folder / "data").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        game = ChildProcess::Start(command, environment, -1, folder / "gearsprint.out");
    }
    // Drives a game that runs already in `window` on the display of
    // `environment`, with its log in `folder`; `running` tells whether it still
    // runs. Reading begins at the log's end.
    WindowGame(const std::filesystem::path& folder, std::vector<std::string> environment, std::string window,
               std::function<bool()> running)
        : window(std::move(window)),
          folder(folder),
          environment(std::move(environment)),
          running(std::move(running)),
          read(FileLines(log()).size()) {}
    ~WindowGame() {
        if (game) game->Stop();
    }

    bool Started() const { return display && game; }
    bool Running() { return game ? game->Running() : running && running(); }
    std::filesystem::path log() const { return folder / "game.log"; }

    // The next log line after the last one read that holds `text`, within `seconds`.
    std::optional<std::string> NextLine(const std::string& text, double seconds) {
        std::optional<std::string> found;
        WaitFor(
            [&] {
                const std::vector<std::string> lines = FileLines(log());
                for (; read < lines.size() && !found; ++read) {
                    Note(lines[read]);
                    if (lines[read].find(text) != std::string::npos) found = lines[read];
                }
                return found.has_value() || !Running();
            },
            seconds);
        return found;
    }

    // Reads on, line by line, until `seen` holds (it looks at what the lines noted), within `seconds`.
    bool ReadUntil(const std::function<bool()>& seen, double seconds) {
        return WaitFor(
                   [&] {
                       const std::vector<std::string> lines = FileLines(log());
                       for (; read < lines.size() && !seen(); ++read) Note(lines[read]);
                       return seen() || !Running();
                   },
                   seconds) &&
               seen();
    }

    // The next widget report after the last line read for which `wanted` holds, within `seconds`;
    // none once the game ends during the wait.
    std::optional<Widgets> NextWidgets(const std::function<bool(const Widgets&)>& wanted, double seconds) {
        std::optional<Widgets> found;
        const bool endedBefore = ended;
        WaitFor(
            [&] {
                const std::vector<std::string> lines = FileLines(log());
                for (; read < lines.size() && !found; ++read) {
                    Note(lines[read]);
                    const size_t at = lines[read].find(WIDGETS);
                    if (at == std::string::npos) continue;
                    Widgets widgets = Widgets::Parse(lines[read].substr(at + std::string(WIDGETS).size()));
                    last = widgets;
                    if (wanted(widgets)) found = std::move(widgets);
                }
                return found.has_value() || (ended && !endedBefore) || !Running();
            },
            seconds);
        return found;
    }

    // The last report read when `wanted` holds for it, else the next one for which it does.
    std::optional<Widgets> Await(const std::function<bool(const Widgets&)>& wanted, double seconds) {
        if (wanted(last)) return last;
        return NextWidgets(wanted, seconds);
    }

    // The game window's id.
    std::optional<std::string> Window() {
        const std::optional<std::string> found = RunForOutput(
            {"xdotool", "search", "--sync", "--onlyvisible", "--name", "Gearsprint"}, environment, 30);
        if (!found || found->empty()) return std::nullopt;
        return found->substr(0, found->find('\n'));
    }

    bool Xdotool(const std::vector<std::string>& commands) {
        std::vector<std::string> arguments = {"xdotool"};
        arguments.insert(arguments.end(), commands.begin(), commands.end());
        return RunForOutput(arguments, environment, 10).has_value();
    }
    // Moves the pointer to (x, y) in the window and waits until the game has seen it there.
    bool MoveTo(int x, int y, bool down) {
        if (!Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)})) return false;
        // Already there: the game reports nothing new.
        if (last.PointerAt(down, x, y)) return true;
        return NextWidgets([&](const Widgets& w) { return w.PointerAt(down, x, y); }, 20).has_value();
    }
    // Presses at (x, y) (moving there first) and waits until the game has seen the press there.
    bool Press(int x, int y) {
        return Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "mousedown",
                        "1"}) &&
               NextWidgets([&](const Widgets& w) { return w.PointerAt(true, x, y); }, 20).has_value();
    }
    bool Release(int x, int y) {
        return Xdotool({"mouseup", "1"}) &&
               NextWidgets([&](const Widgets& w) { return w.PointerAt(false, x, y); }, 20).has_value();
    }
    // A click on the widget: down and up, each seen by the game.
    bool Click(const Widget& widget) {
        return Press(widget.cx(), widget.cy()) && Release(widget.cx(), widget.cy());
    }
    // Drags from one widget's centre to another's: down, one stroke, up.
    bool Drag(const Widget& from, const Widget& to) {
        return Press(from.cx(), from.cy()) && MoveTo(to.cx(), to.cy(), true) && Release(to.cx(), to.cy());
    }

    // The window as the X server shows it, written to `name`.png in the folder.
    void Screenshot(const std::string& name) {
        const std::filesystem::path dump = folder / (name + ".xwd");
        if (!RunForOutput({"xwd", "-silent", "-id", window, "-out", dump.string()}, environment, 20)) return;
        std::ifstream in(dump, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Picture::FromXwd(bytes).WritePng(folder / (name + ".png"));
        std::filesystem::remove(dump);
    }

    std::string window;
    // The last report read.
    Widgets last;
    bool ended = false;
    int roundsPlayed = 0;
    // The end screen's flags as logged ("PLACE NAME"), and each player's last saved record.
    std::vector<std::string> endFlags;
    std::map<std::string, std::string> saved;
    bool endShown = false;

private:
    void Note(const std::string& line) {
        if (line.find(GAME_ENDED) != std::string::npos) ended = true;
        if (line.find(END_SHOWN) != std::string::npos) endShown = true;
        if (const size_t at = line.find(END_FLAG); at != std::string::npos)
            endFlags.push_back(line.substr(at + std::string(END_FLAG).size()));
        if (const size_t at = line.find(SAVED); at != std::string::npos)
            saved[line.substr(at + std::string(SAVED).size(), line.find(':', at + std::string(SAVED).size()) -
                                                                  at - std::string(SAVED).size())] = line;
        if (line.find(ROUND_PLAYED) != std::string::npos && line.find(" played") != std::string::npos)
            ++roundsPlayed;
    }

    std::filesystem::path folder;
    std::optional<VirtualDisplay> display;
    std::vector<std::string> environment;
    std::optional<ChildProcess> game;
    std::function<bool()> running;
    size_t read = 0;
};

// What the person chooses to lay next: a move that takes the robot on along
// the course before a turn, so that the robot gets round the board.
inline std::optional<Widget> NextCard(const std::vector<Widget>& hand) {
    for (const char* kind : {"Forward3", "Forward2", "Forward", "RTurn", "LTurn", "UTurn", "Back"})
        for (const Widget& card : hand)
            if (card.name.substr(card.name.find(':') + 1) == kind) return card;
    if (hand.empty()) return std::nullopt;
    return hand.front();
}

// Plays the classic game in the window as a person would, until it ends or
// 40 turns have gone: Start pressed, five cards dragged from the hand into
// the registers, Execute, and the target and respawn overlays answered;
// `turns` counts the turns begun. A failed step fails the test and returns.
inline void PlayClassicTurns(WindowGame& game, int& turns) {
    while (!game.ended && turns < 40) {
        // The start step: Start grown in and the pointer still.
        std::optional<Widgets> start = game.NextWidgets(
            [](const Widgets& w) {
                return w.Has("Button:Start") || w.Has("Target:") || w.Has("Home:") || w.Has("Arrow:");
            },
            60);
        if (game.ended) break;
        ASSERT_TRUE(start) << "no start step in turn " << turns << "; see " << game.log();
        if (const Widget* button = start->Find("Button:Start")) {
            ++turns;
            game.Screenshot("turn" + std::to_string(turns) + "-1-start");
            ASSERT_TRUE(game.Click(*button));
            // The dealt hand, every card in its slot.
            std::optional<Widgets> dealt =
                game.Await([](const Widgets& w) { return w.Has("Card@Hand") && !w.Has("Button:"); }, 30);
            ASSERT_TRUE(dealt) << "no hand dealt; see " << game.log();
            game.Screenshot("turn" + std::to_string(turns) + "-2-dealt");
            for (int slot = 0; slot < 5; ++slot) {
                const std::string target = "Register" + std::to_string(slot);
                if (dealt->Has("Card@" + target + ":")) continue;
                const std::optional<Widget> card = NextCard(dealt->Starting("Card@Hand"));
                const Widget* to = dealt->Find(target);
                ASSERT_TRUE(card && to) << "no card for " << target;
                ASSERT_TRUE(game.Drag(*card, *to)) << "the drag of " << card->name << " was not seen";
                dealt = game.Await([&](const Widgets& w) { return w.Has("Card@" + target + ":"); }, 20);
                ASSERT_TRUE(dealt) << card->name << " did not land in " << target << "; see " << game.log();
            }
            std::optional<Widgets> programmed =
                game.Await([](const Widgets& w) { return w.Has("Button:Execute"); }, 20);
            ASSERT_TRUE(programmed) << "no Execute for five registers; see " << game.log();
            game.Screenshot("turn" + std::to_string(turns) + "-3-programmed");
            ASSERT_TRUE(game.Click(*programmed->Find("Button:Execute")));
            continue;
        }
        // A choice while the round plays: the robot's target, or where it comes back.
        if (std::vector<Widget> targets = start->Starting("Target:"); !targets.empty()) {
            game.Screenshot("turn" + std::to_string(turns) + "-target");
            const Widget& marker = targets.front();
            ASSERT_TRUE(game.Press(marker.cx(), marker.cy()));
            std::optional<Widgets> row = game.Await([](const Widgets& w) { return w.Has("Weapon:"); }, 20);
            ASSERT_TRUE(row) << "no weapon row; see " << game.log();
            const Widget weapon = row->Starting("Weapon:").front();
            ASSERT_TRUE(game.MoveTo(weapon.cx(), weapon.cy(), true) &&
                        game.Release(weapon.cx(), weapon.cy()));
            continue;
        }
        if (std::vector<Widget> homes = start->Starting("Home:"); !homes.empty()) {
            game.Screenshot("turn" + std::to_string(turns) + "-respawn");
            ASSERT_TRUE(game.Click(homes.front()));
            continue;
        }
        if (std::vector<Widget> arrows = start->Starting("Arrow:"); !arrows.empty()) {
            game.Screenshot("turn" + std::to_string(turns) + "-heading");
            ASSERT_TRUE(game.Click(arrows.front()));
            continue;
        }
    }
}

// Solves puzzle level 1 in the window as a person would: the intro's taps
// anywhere, the level's cards dragged into the registers, and Execute.
// A failed step fails the test and returns.
inline void SolveFirstPuzzle(WindowGame& game) {
    // The intro: a tap anywhere for each of its steps, until the cards are dealt.
    std::optional<Widgets> dealt;
    for (int taps = 0; taps < 6 && !dealt; ++taps) {
        const std::optional<Widgets> shown =
            game.Await([](const Widgets& w) { return w.Has("TapAnywhere") || w.Has("Card@Hand"); }, 60);
        ASSERT_TRUE(shown) << "no intro step and no deal; see " << game.log();
        if (taps == 0) game.Screenshot("intro");
        if (shown->Has("Card@Hand") && !shown->Has("TapAnywhere")) {
            dealt = shown;
            break;
        }
        const Widget* anywhere = shown->Find("TapAnywhere");
        ASSERT_TRUE(game.Press(anywhere->cx(), anywhere->cy() / 2) &&
                    game.Release(anywhere->cx(), anywhere->cy() / 2));
    }
    if (!dealt)
        dealt = game.Await([](const Widgets& w) { return w.Has("Card@Hand") && !w.Has("TapAnywhere"); }, 60);
    ASSERT_TRUE(dealt) << "the level's cards were not dealt; see " << game.log();
    // The hand has come to rest once the report shows it in full.
    dealt = game.Await([](const Widgets& w) { return w.Starting("Card@Hand").size() == 6; }, 30);
    ASSERT_TRUE(dealt);
    game.Screenshot("dealt");

    const std::vector<std::string> solution = {"Forward", "Forward", "Forward", "Forward2"};
    for (size_t i = 0; i < solution.size(); ++i) {
        const std::optional<Widgets> now =
            game.Await([&](const Widgets& w) { return w.Starting("Card@Register").size() == i; }, 30);
        ASSERT_TRUE(now) << "register " << i;
        std::optional<Widget> card;
        for (const Widget& widget : now->Starting("Card@Hand"))
            if (!card && widget.name.substr(widget.name.find(':') + 1) == solution[i]) card = widget;
        ASSERT_TRUE(card) << solution[i] << " is not in the hand";
        const Widget* slot = now->Find("Register" + std::to_string(i));
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(game.Drag(*card, *slot)) << solution[i];
    }
    const std::optional<Widgets> program = game.Await(
        [](const Widgets& w) { return w.Starting("Card@Register").size() == 4 && w.Has("Button:Execute"); },
        30);
    ASSERT_TRUE(program) << "no Execute for the program; see " << game.log();
    game.Screenshot("program");
    ASSERT_TRUE(game.Click(*program->Find("Button:Execute")));
}

}  // namespace gs::e2e
