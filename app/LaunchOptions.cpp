/*
 * Turns the command line into options and, when a puzzle, tutorial or course is asked for, into
 * the launch of a first game. Parse looks up each argument in two tables, flags without a value
 * and options with one, whose closures write straight into the options being built; the first
 * unknown option or bad value ends the parse with an error. Checks that involve several options
 * wait until the arguments have all been read, so their order on the command line does not matter.
 * FirstGame works from the finished options and relies on the ranges Parse has enforced.
 */
#include "app/LaunchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "assets/BoardAssets.h"
#include "guided/PuzzleCollections.h"
#include "guided/TutorialScene.h"
#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "model/Player.h"
#include "widgets/ColorConversion.h"

#include "online/FirebaseManager.h"
#include "online/MultiplayerManager.h"

namespace gs {

namespace {

// A whole number from `text` within [low, high].
std::optional<int> WholeNumber(const std::string& text, long low, long high) {
    // The empty text has to be refused here, because strtol would turn it into 0 without an error.
    // Twelve characters are enough for any int, as -2147483648 takes eleven.
    if (text.empty() || text.size() > 12) return std::nullopt;
    char* end = nullptr;
    // strtol reports overflow through errno and never clears it, so an old error would otherwise
    // make a good number fail.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A character left at end means the text was not wholly a number: "12x" stops at the x and
    // "abc" at its first letter. Leading white space and a sign are accepted by strtol, so "+7"
    // gives 7.
    if (errno || *end || value < low || value > high) return std::nullopt;
    // The bounds passed in must themselves fit an int, or this cast could change the value.
    return static_cast<int>(value);
}

}  // namespace

// Nothing ties this text to the tables in Parse or to the defaults in the header, so a new option
// or a changed default has to be entered here by hand too.
std::string LaunchOptions::Usage() {
    return "usage: gearsprint [options]\n"
           "  --development            a development release (frame rate, error-log button)\n"
           "  --autoplay               the autoplay test mode: every robot plays itself, nothing is\n"
           "                           animated, a new game follows each one\n"
           "  --one-player-dev-game    a development release lets a game go on with one robot left\n"
           "  --checkpoint-touch MODE  register (after every register) or turn (after the last one)\n"
           "  --main-menu-mini-game    the menu backdrop drops boxes\n"
           "  --display-changelog      the changelog shows every version\n"
           "  --cloud-with-ai          online test games against computer players on this device\n"
           "  --main-menu-scene NAME   the main-menu scene (default MainMenu)\n"
           "  --reference-dpi N        the DPI at which distances keep their size (default 360)\n"
           "  --belt-speed S           scroll speed of the conveyor belts (default 0.1)\n"
           "  --data-dir DIR           keep the saved games and options in DIR\n"
           "  --window WxH             window size in pixels (default 1280x720)\n"
           "  --fullscreen             start on the whole screen (F11 or Alt+Enter toggles)\n"
           "  --headless               no window: render offscreen, no sound, no display needed\n"
           "  --frames N               end after N frames\n"
           "  --games N                end after N games\n"
           "  --screenshot FILE        write the last frame to FILE (PNG)\n"
           "  --log FILE               write the log to FILE instead of the terminal\n"
           "  --seed N                 seed the random choices (course, checkpoints, cards)\n"
           "  --support-mail ADDRESS   the address of the error log's mail report\n"
           "  --server URL|PATH        the online server: redis://host:port, unix:///path or a socket\n"
           "                           path (user and password from GS_CLOUD_USER, GS_CLOUD_PASSWORD\n"
           "                           or GS_CLOUD_PASSWORD_FILE); without it online play stays here\n"
           "  --online-create N        go online without the menu: create a lobby (its key is logged),\n"
           "                           start it once N players are in it (0: the start button is\n"
           "                           pressed by hand), and play the match\n"
           "  --online-join KEY        go online without the menu: join the lobby KEY and play\n"
           "  --online-matchmake       go online without the menu: open matchmaking, then play\n"
           "  --online-name NAME       the player's name online (default Player)\n"
           "  --online-times I,A,W     seconds to program, for each action, and of the online wait\n"
           "                           (default 30,10,10)\n"
           "  --online-course NAME     the course of a match this device serves (default: any)\n"
           "  --course NAME            start a classic game on the course NAME (Chess, Exchange, ...)\n"
           "                           instead of the main menu\n"
           "  --players N              players of that game, people and computers (default 4)\n"
           "  --humans N               people among them, taking turns at this device (default 1)\n"
           "  --animation SPEED        animation speed of that game: normal, fast or off\n"
           "  --puzzle C:L             start level L (from 1) of puzzle collection C (from 0) instead\n"
           "                           of the main menu\n"
           "  --tutorial N             start the tutorial at chapter N (from 1) instead of the main menu\n"
           "  --help                   this text\n";
}

// On failure `error` describes the first problem found; on success it is left untouched. A
// repeated option runs its closure again, so the later value counts: --players 3 --players 5 gives
// 5.
std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    LaunchOptions options;
    // The starting value. --main-menu-scene may replace it, and an online mode replaces either one
    // after the loop.
    options.switches.mainMenuScene = "MainMenu";
    GameManager::Switches& s = options.switches;
    // The closures in both tables refer to this call's local options, so the tables have to be
    // built anew on each call and must not become static.
    const std::map<std::string, std::function<void()>> flags = {
        {"--development", [&] { s.releaseType = GameManager::ReleaseType::DEVELOPMENT; }},
        {"--autoplay", [&] { s.autoplayTestMode = true; }},
        {"--one-player-dev-game", [&] { s.onePlayerGameInDevRelease = true; }},
        {"--main-menu-mini-game", [&] { s.enableMainMenuMiniGame = true; }},
        {"--display-changelog", [&] { s.displayChangelog = true; }},
        {"--cloud-with-ai", [&] { s.cloudWithAi = true; }},
        {"--fullscreen", [&] { options.fullscreen = true; }},
        {"--headless", [&] { options.headless = true; }},
        {"--help", [&] { options.help = true; }},
        {"--online-matchmake", [&] { options.online.mode = OnlineLauncher::Options::Mode::MATCHMAKE; }},
    };
    // Each takes one value and says whether it is good.
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--checkpoint-touch",
         [&](const std::string& v) {
             // Checked before anything is stored, because the choice below would read any word
             // other than "turn" as REGISTER.
             if (v != "register" && v != "turn") return false;
             s.checkpointTouch =
                 v == "turn" ? GameManager::CheckpointTouch::TURN : GameManager::CheckpointTouch::REGISTER;
             return true;
         }},
        {"--main-menu-scene",
         [&](const std::string& v) {
             // Here and in several closures below the value is stored before it is judged. That
             // does no harm, because a refusal makes Parse return none and the half-filled options
             // are dropped.
             s.mainMenuScene = v;
             return !v.empty();
         }},
        {"--reference-dpi",
         [&](const std::string& v) {
             const std::optional<int> dpi = WholeNumber(v, 1, 10000);
             if (dpi) s.referenceDPI = *dpi;
             return dpi.has_value();
         }},
        {"--belt-speed",
         [&](const std::string& v) {
             char* end = nullptr;
             const float speed = std::strtof(v.c_str(), &end);
             // strtof stops at the first character it cannot use, so "0.5x" is refused by the test
             // of end. It also reads "inf" and "nan", which the finiteness test turns away.
             // Negative speeds are accepted, down to -100.
             if (v.empty() || *end || !std::isfinite(speed) || std::fabs(speed) > 100.0f) return false;
             s.beltSpeed = speed;
             return true;
         }},
        {"--data-dir",
         [&](const std::string& v) {
             options.dataDir = v;
             return !v.empty();
         }},
        {"--window",
         [&](const std::string& v) {
             // Splits at the first small x: 1280x720 gives "1280" and "720". In 800x600x2 the
             // second part is "600x2", which WholeNumber refuses.
             const size_t x = v.find('x');
             if (x == std::string::npos) return false;
             const std::optional<int> w = WholeNumber(v.substr(0, x), 64, 16384);
             const std::optional<int> h = WholeNumber(v.substr(x + 1), 64, 16384);
             // Both sides are checked before either is stored, so width and height change
             // together.
             if (!w || !h) return false;
             options.width = *w;
             options.height = *h;
             return true;
         }},
        {"--frames",
         [&](const std::string& v) {
             // The range starts at 1, so the 0 that stands for no limit comes from leaving the
             // option out. The same holds for --games.
             const std::optional<int> n = WholeNumber(v, 1, 1000000000);
             if (n) options.frames = *n;
             return n.has_value();
         }},
        {"--games",
         [&](const std::string& v) {
             const std::optional<int> n = WholeNumber(v, 1, 1000000);
             if (n) options.games = *n;
             return n.has_value();
         }},
        {"--screenshot",
         [&](const std::string& v) {
             options.screenshot = v;
             return !v.empty();
         }},
        {"--log",
         [&](const std::string& v) {
             options.logFile = v;
             return !v.empty();
         }},
        {"--seed",
         [&](const std::string& v) {
             const std::optional<int> seed = WholeNumber(v, 0, 2000000000);
             // The range has no negative numbers, so the conversion to unsigned keeps the value.
             // Seed 0 is a real seed, distinct from an unset one.
             if (seed) options.seed = static_cast<uint64_t>(*seed);
             return seed.has_value();
         }},
        {"--course",
         [&](const std::string& v) {
             options.course = v;
             // The layout is made just to learn whether the name is known, and is destroyed at
             // once.
             return CreateLayout(v) != nullptr;
         }},
        {"--players",
         [&](const std::string& v) {
             // This is the general limit. The course's own one is tested after the loop, since
             // --course may follow later.
             const std::optional<int> n = WholeNumber(v, 1, 8);
             if (n) options.players = *n;
             return n.has_value();
         }},
        {"--humans",
         [&](const std::string& v) {
             // Starting at 1 means that the first seat FirstGame fills is a person's.
             const std::optional<int> n = WholeNumber(v, 1, 8);
             if (n) options.humans = *n;
             return n.has_value();
         }},
        {"--animation",
         [&](const std::string& v) {
             // This table may be static, unlike the two around it, because its entries refer to no
             // local variable.
             static const std::map<std::string, Settings::AnimationSpeed> speeds = {
                 {"normal", Settings::AnimationSpeed::NORMAL},
                 {"fast", Settings::AnimationSpeed::FAST},
                 {"off", Settings::AnimationSpeed::OFF}};
             const auto speed = speeds.find(v);
             if (speed == speeds.end()) return false;
             options.animationSpeed = speed->second;
             return true;
         }},
        {"--puzzle",
         [&](const std::string& v) {
             const size_t colon = v.find(':');
             if (colon == std::string::npos) return false;
             // The two parts count differently: 2:5 means the third collection, as those count
             // from 0, and its fifth level, as those count from 1.
             const std::optional<int> collection = WholeNumber(v.substr(0, colon), 0, 99);
             const std::optional<int> level = WholeNumber(v.substr(colon + 1), 1, 999);
             // A trial launch with a single seat shows whether FillLaunch accepts the pair. It is
             // then thrown away, and FirstGame fills the real launch from the stored numbers.
             GameLaunch check;
             check.players = {GameLaunch::Seat{}};
             // The order matters: both numbers are known to be present before they are
             // dereferenced for FillLaunch.
             if (!collection || !level || !PuzzleCollections::FillLaunch(check, *collection, *level))
                 return false;
             options.puzzle = std::make_pair(*collection, *level);
             return true;
         }},
        {"--tutorial",
         [&](const std::string& v) {
             const std::optional<int> chapter = WholeNumber(v, 1, 99);
             if (chapter) options.tutorialChapter = *chapter;
             return chapter.has_value();
         }},
        {"--support-mail",
         [&](const std::string& v) {
             options.supportMail = v;
             // Refuses white space and characters that separate the parts of a URI. An @ is not
             // demanded, so a bare word passes.
             return !v.empty() && v.find_first_of("?&/: \t\r\n") == std::string::npos;
         }},
        // Online play, checked here; the server's address when the services are made.
        {"--server",
         [&](const std::string& v) {
             options.server = v;
             return !v.empty();
         }},
        {"--online-create",
         [&](const std::string& v) {
             // 0: a person presses the lobby's start.
             const std::optional<int> n =
                 v == "0" ? std::optional<int>(0) : WholeNumber(v, 2, FirebaseManager::maxPlayers);
             // Accepted are 0 and the range from 2 to maxPlayers; a lobby for 1 is refused.
             if (n) options.online.lobbyPlayers = *n;
             // The three online flows share this one mode, so the last of --online-create,
             // --online-join and --online-matchmake on the command line decides.
             options.online.mode = OnlineLauncher::Options::Mode::CREATE;
             return n.has_value();
         }},
        {"--online-join",
         [&](const std::string& v) {
             options.online.key = v;
             options.online.mode = OnlineLauncher::Options::Mode::JOIN;
             return MultiplayerManager::CheckLobbyKey(v) == MultiplayerManager::LobbyKeyProblem::NONE;
         }},
        {"--online-name",
         [&](const std::string& v) {
             options.online.playerName = v;
             return FirebaseManager::IsUsableName(v, false);
         }},
        {"--online-course",
         [&](const std::string& v) {
             options.online.course = v;
             return FirebaseManager::IsUsableName(v, true);
         }},
        {"--online-times",
         [&](const std::string& v) {
             int times[3] = {0, 0, 0};
             size_t begin = 0;
             // Takes the text apart at its commas. For "30,10,10" they are at 2 and 5, so begin
             // goes from 0 to 3 to 6, and the third piece runs to the end of the text. A fourth
             // number leaves a comma inside that last piece, which WholeNumber refuses, and a
             // trailing comma after two numbers leaves an empty piece, refused as well.
             for (int k = 0; k < 3; ++k) {
                 const size_t comma = k < 2 ? v.find(',', begin) : v.size();
                 if (comma == std::string::npos) return false;
                 const std::optional<int> n = WholeNumber(v.substr(begin, comma - begin), 1, 600);
                 if (!n) return false;
                 times[k] = *n;
                 begin = comma + 1;
             }
             // Stored once all three are good, in the order of the option: programming, action,
             // online wait.
             options.online.limits = {times[0], times[1], times[2]};
             return true;
         }},
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Flags are tried first and take no value, so the argument after one is read as an option
        // of its own.
        if (auto flag = flags.find(argument); flag != flags.end()) {
            flag->second();
            continue;
        }
        auto option = valued.find(argument);
        if (option == valued.end()) {
            error = "unknown option " + argument + " (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like: after --log, the word
        // --headless becomes a file name. Moving the index here keeps the loop from reading it
        // again as an option.
        const std::string& value = arguments[++i];
        if (!option->second(value)) {
            error = "bad value for " + argument + ": " + value;
            return std::nullopt;
        }
    }
    // An unattended online run plays in place of the main menu.
    if (options.online.mode != OnlineLauncher::Options::Mode::NONE)
        options.switches.mainMenuScene = OnlineLauncher::sceneName;
    // Defaults take part in this test: --humans 5 alone is refused because the players stay at 4.
    if (options.humans > options.players) {
        error = "--humans " + std::to_string(options.humans) + " is more than --players " +
                std::to_string(options.players);
        return std::nullopt;
    }
    // The default number of players counts here too, so a course with room for fewer than 4 needs
    // a fitting --players. Without --course there is nothing to compare.
    if (!options.course.empty())
        if (const std::unique_ptr<BoardConfig> layout = CreateLayout(options.course);
            layout && options.players > layout->MaxPlayers()) {
            error = options.course + " has room for " + std::to_string(layout->MaxPlayers()) + " players";
            return std::nullopt;
        }
    return options;
}

// When several are set, the puzzle comes before the tutorial and both come before the course,
// whose players and humans are then ignored.
std::optional<GameLaunch> LaunchOptions::FirstGame() const {
    if (puzzle || tutorialChapter) {
        GameLaunch launch;
        GameLaunch::Seat seat;
        seat.name = "Player";
        seat.color = ColorToPacked(BoardAssets::PlayerColor(0));
        launch.players = {seat};
        launch.switches.animationSpeed = animationSpeed;
        if (puzzle) {
            // A level that FillLaunch refuses gives none, the same answer as when no game was
            // asked for.
            if (!PuzzleCollections::FillLaunch(launch, puzzle->first, puzzle->second)) return std::nullopt;
        } else {
            launch.mode = GameLaunch::TUTORIAL;
            launch.course = TutorialScene::NAME;
            // The option counts chapters from 1 and the launch from 0, so --tutorial 3 stores 2.
            launch.tutorialChapter = *tutorialChapter - 1;
        }
        return launch;
    }
    if (course.empty()) return std::nullopt;
    GameLaunch launch;
    launch.mode = GameLaunch::CLASSIC;
    launch.course = course;
    // People take the first seats. With 4 players and 2 humans the names are Player 1, Player 2,
    // Ai1 and Ai2: seat 2 gives 2 - 2 + 1 = 1. A single person is just "Player", without a number.
    for (int i = 0; i < players; ++i) {
        GameLaunch::Seat seat;
        const bool person = i < humans;
        seat.type = person ? Player::Type::MAIN : Player::Type::AI;
        seat.name = person ? (humans == 1 ? std::string("Player") : "Player " + std::to_string(i + 1))
                           : "Ai" + std::to_string(i - humans + 1);
        seat.color = ColorToPacked(BoardAssets::PlayerColor(i));
        // Models are dealt out in turn and start again from 0 when there are more seats than
        // models, so two robots may share a model but differ in colour index.
        seat.model = i % BoardAssets::PAWN_MODEL_COUNT;
        launch.players.push_back(seat);
    }
    // No player clock, as the menu's default.
    launch.playerTimer = false;
    launch.instructionSeconds = -1;
    launch.actionSeconds = -1;
    launch.switches.animationSpeed = animationSpeed;
    return launch;
}

}  // namespace gs
