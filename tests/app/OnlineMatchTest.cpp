// Whole online matches between game processes on this machine: three
// headless launcher runs meet through a private online server (redis-server
// with the repository's settings, on a unix socket in a temporary folder),
// by a lobby's key or by open matchmaking, play a classic match to its end
// and must end with the same placing and the same board. Then the same with
// faults: a process killed in the middle of a round, one whose connection is
// cut for a few seconds, and the server restarted between two rounds. The
// times of the match are shortened through the launcher's settings.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cloud/server/RedisTestServer.h"

extern char** environ;

namespace gs {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every match of `pattern`'s first group in `text`, in order.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1].str());
    return found;
}

// One launcher run: its arguments, its own data folder and log file.
class GameProcess {
public:
    GameProcess(const fs::path& folder, const std::string& name, std::vector<std::string> arguments,
                const std::vector<std::string>& environment)
        : log(folder / (name + ".log")), out(folder / (name + ".out")) {
        arguments.insert(arguments.begin(), GS_GEARSPRINT);
        for (const std::string& extra : {std::string("--data-dir"), (folder / (name + "-data")).string(),
                                         std::string("--log"), log.string()})
            arguments.push_back(extra);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
        variables.insert(variables.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, 1);
            dup2(file, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (Running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Running() {
        if (pid <= 0 || status) return false;
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) != pid) return true;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }
    void Kill() {
        if (Running()) kill(pid, SIGKILL);
    }
    std::string Log() const { return ReadText(log); }
    std::string Out() const { return ReadText(out); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    // The player's id online (its backend entity id).
    std::string PlayerId() const {
        const auto ids = Matches(Log(), "PlayFab: Logged In as: [^,]*, ([0-9A-Za-z_-]+)");
        return ids.empty() ? std::string() : ids.front();
    }
    // What the game said at its end: the board's digest and the placing.
    std::string FinalBoard() const {
        const auto lines = Matches(Log(), "PlayManager: final board = ([^\n]*)");
        return lines.empty() ? std::string() : lines.back();
    }
    // The boards after each round, in order.
    std::vector<std::string> Rounds() const {
        return Matches(Log(), "PlayManager: board after (round [^\n]*)");
    }
    // The players this game dropped.
    std::vector<std::string> Dropped() const { return Matches(Log(), "No response from player ([^\n]*)"); }

    const fs::path log;
    const fs::path out;
    pid_t pid = -1;
    std::optional<int> status;
};

// A unix-socket relay between one game and the server, which can cut that
// game off as a lost network would: its connections close and new ones are
// refused until the cut ends. Driven by the test's own loop, no thread.
class Relay {
public:
    Relay(const fs::path& listenPath, std::string serverPath) : serverPath(std::move(serverPath)) {
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address = Address(listenPath.string());
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 16);
    }
    ~Relay() {
        for (auto& [a, b] : pairs) close(a), close(b);
        close(listener);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    void Cut(bool on) {
        cut = on;
        if (!on) return;
        for (auto& [a, b] : pairs) close(a), close(b);
        pairs.clear();
    }

    // Waits up to `milliseconds` for traffic and passes it on.
    void Pump(int milliseconds) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (const auto& [a, b] : pairs) {
            fds.push_back({a, POLLIN, 0});
            fds.push_back({b, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), milliseconds) <= 0) return;
        const size_t polled = pairs.size();
        if (fds[0].revents & POLLIN) Accept();
        std::vector<size_t> broken;
        for (size_t i = 0; i < polled; ++i) {
            const auto [a, b] = pairs[i];
            const pollfd& from = fds[1 + 2 * i];
            const pollfd& to = fds[2 + 2 * i];
            if (((from.revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(a, b)) ||
                ((to.revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(b, a)))
                broken.push_back(i);
        }
        for (auto it = broken.rbegin(); it != broken.rend(); ++it) {
            close(pairs[*it].first);
            close(pairs[*it].second);
            pairs.erase(pairs.begin() + static_cast<long>(*it));
        }
    }

private:
    static sockaddr_un Address(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }
    void Accept() {
        while (true) {
            const int game = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
            if (game < 0) return;
            if (cut) {
                close(game);
                continue;
            }
            const int server = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = Address(serverPath);
            if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(server);
                close(game);
                continue;
            }
            fcntl(server, F_SETFL, O_NONBLOCK);
            pairs.emplace_back(game, server);
        }
    }
    // Passes what `from` has to `to`; false once either side is gone.
    static bool Pass(int from, int to) {
        char buffer[16384];
        const ssize_t n = read(from, buffer, sizeof buffer);
        if (n <= 0) return false;
        // The other side reads quickly; a blocking write keeps the bytes in order.
        const int flags = fcntl(to, F_GETFL);
        fcntl(to, F_SETFL, flags & ~O_NONBLOCK);
        const bool ok = write(to, buffer, static_cast<size_t>(n)) == n;
        fcntl(to, F_SETFL, flags);
        return ok;
    }

    std::string serverPath;
    int listener = -1;
    bool cut = false;
    std::vector<std::pair<int, int>> pairs;
};

// Three game processes and their server.
class OnlineMatch {
public:
    // Seconds to program, for each action, and of the online wait: short, for a test.
    static constexpr const char* times = "5,3,2";
    // The whole of one match may take this long on a busy machine.
    static constexpr double matchTime = 100;

    OnlineMatch() {
        folder = fs::temp_directory_path() / ("gs-online-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const CloudCredentials game = server.GameCredentials();
        environment = {"GS_CLOUD_USER=" + game.user, "GS_CLOUD_PASSWORD=" + game.password,
                       "ASAN_OPTIONS=detect_leaks=0", "LP_NUM_THREADS=1", "SDL_AUDIODRIVER=dummy"};
    }
    ~OnlineMatch() {
        games.clear();
        relay.reset();
        fs::remove_all(folder);
    }

    // The launcher's arguments of one game on the server (or on the relay).
    std::vector<std::string> Arguments(bool relayed) const {
        return {"--headless",      "--autoplay",
                "--games",         "1",
                "--window",        "160x100",
                "--online-times",  times,
                "--online-course", "Chess",
                "--server",        relayed ? (folder / "relay.sock").string() : server.Endpoint().socketPath};
    }

    // Starts a game that creates a lobby of three and two that join it by its
    // key; the last one goes through the relay when asked.
    bool StartLobbyMatch(bool lastRelayed = false) {
        if (lastRelayed) relay = std::make_unique<Relay>(folder / "relay.sock", server.Endpoint().socketPath);
        std::vector<std::string> create = Arguments(false);
        for (const char* extra : {"--online-create", "3", "--online-name", "Ann"}) create.push_back(extra);
        games.push_back(std::make_unique<GameProcess>(folder, "ann", create, environment));
        std::string key;
        if (!RunUntil(
                [&] {
                    const auto keys = Matches(games[0]->Log(), "Server is creating lobby ([0-9a-f-]+)");
                    if (!keys.empty()) key = keys.front();
                    return !key.empty();
                },
                30))
            return false;
        int n = 0;
        for (const char* name : {"ben", "cid"}) {
            std::vector<std::string> join = Arguments(lastRelayed && ++n == 2);
            for (const std::string& extra :
                 {std::string("--online-join"), key, std::string("--online-name"), std::string(name)})
                join.push_back(extra);
            games.push_back(std::make_unique<GameProcess>(folder, name, join, environment));
        }
        return true;
    }

    // Three games in open matchmaking.
    void StartOpenMatch() {
        for (const char* name : {"ann", "ben", "cid"}) {
            std::vector<std::string> open = Arguments(false);
            for (const char* extra : {"--online-matchmake", "--online-name", name}) open.push_back(extra);
            games.push_back(std::make_unique<GameProcess>(folder, name, open, environment));
        }
    }

    // Runs until `done` holds or `seconds` have passed, passing the relay's traffic; the last answer of
    // `done`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto start = Clock::now();
        while (!done()) {
            if (SecondsSince(start) > seconds) return done();
            if (relay)
                relay->Pump(20);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    bool AllEnded(double seconds) {
        return RunUntil(
            [&] {
                for (auto& game : games)
                    if (game->Running()) return false;
                return true;
            },
            seconds);
    }
    // Whether every game logged the board after `round`.
    bool AllPlayed(int round) {
        for (auto& game : games)
            if (!game->Logged("board after round " + std::to_string(round) + " ")) return false;
        return true;
    }
    // The outputs, for a failure's message.
    std::string Outputs() const {
        std::string text;
        for (const auto& game : games) text += "--- " + game->out.string() + "\n" + game->Out();
        return text;
    }

    test::RedisTestServer server;
    fs::path folder;
    std::vector<std::string> environment;
    std::vector<std::unique_ptr<GameProcess>> games;
    std::unique_ptr<Relay> relay;
};

// Every game ended well, with one final board and placing, the same rounds
// and nobody dropped.
void ExpectTheSameMatch(OnlineMatch& match) {
    const std::string final = match.games[0]->FinalBoard();
    EXPECT_FALSE(final.empty()) << match.Outputs();
    for (auto& game : match.games) {
        EXPECT_EQ(game->status, 0) << game->out << "\n" << match.Outputs();
        EXPECT_EQ(game->FinalBoard(), final) << game->log;
        EXPECT_EQ(game->Rounds(), match.games[0]->Rounds()) << game->log;
        EXPECT_TRUE(game->Dropped().empty()) << game->log;
        EXPECT_NE(game->Out().find("game 1 on Chess after "), std::string::npos);
    }
    // Every player is placed.
    for (auto& game : match.games) EXPECT_NE(final.find(game->PlayerId() + "="), std::string::npos);
}

TEST(OnlineMatch, ThreeGamesMeetByALobbysKeyAndEndWithTheSamePlacingAndBoard) {
    OnlineMatch match;
    ASSERT_TRUE(match.server.Ready()) << match.server.Error();
    ASSERT_TRUE(match.StartLobbyMatch()) << match.Outputs();
    ASSERT_TRUE(match.AllEnded(OnlineMatch::matchTime)) << match.Outputs();
    ExpectTheSameMatch(match);
    EXPECT_TRUE(match.games[0]->Logged("Is server, writing match data"));
    for (auto& game : match.games) EXPECT_TRUE(game->Logged("Match found: id = Friends3-"));
}

TEST(OnlineMatch, ThreeGamesMeetThroughOpenMatchmakingAndEndAlike) {
    OnlineMatch match;
    ASSERT_TRUE(match.server.Ready()) << match.server.Error();
    // Three open tickets match once the oldest has waited the queue's fill time.
    ASSERT_FALSE(match.server.Admin({"HSET", "gsconf:mm:{Open4}", "fillSeconds", "1"}).IsError());
    match.StartOpenMatch();
    ASSERT_TRUE(match.AllEnded(OnlineMatch::matchTime)) << match.Outputs();
    ExpectTheSameMatch(match);
    for (auto& game : match.games) EXPECT_TRUE(game->Logged("Match found: id = Open4-"));
}

TEST(OnlineMatch, AGameKilledInTheMiddleOfARoundIsDroppedByTheOthersInTheSameStepAndTheMatchGoesOn) {
    OnlineMatch match;
    ASSERT_TRUE(match.server.Ready()) << match.server.Error();
    ASSERT_TRUE(match.StartLobbyMatch()) << match.Outputs();
    GameProcess& victim = *match.games[2];
    // Killed once its third round has begun (its action step is behind it).
    ASSERT_TRUE(match.RunUntil(
        [&] {
            return victim.Logged("PlayManager: Start waiting for all players") &&
                   victim.Logged("board after round 2 ");
        },
        OnlineMatch::matchTime))
        << match.Outputs();
    const std::string victimId = victim.PlayerId();
    victim.Kill();
    const auto killed = Clock::now();
    // The others give up on it within the longest limit of a step (5 s of
    // programming and 2 s of waiting), with room for a busy machine.
    ASSERT_TRUE(match.RunUntil(
        [&] { return !match.games[0]->Dropped().empty() && !match.games[1]->Dropped().empty(); }, 30))
        << match.Outputs();
    EXPECT_LT(SecondsSince(killed), 20.0);
    ASSERT_TRUE(match.AllEnded(OnlineMatch::matchTime)) << match.Outputs();
    for (int i = 0; i < 2; ++i) {
        GameProcess& game = *match.games[static_cast<size_t>(i)];
        EXPECT_EQ(game.status, 0) << match.Outputs();
        EXPECT_EQ(game.Dropped(), std::vector<std::string>{victimId}) << game.log;
        EXPECT_FALSE(game.FinalBoard().empty()) << game.log;
    }
    // Both dropped it in the same step: the same boards round by round, and at the end.
    EXPECT_EQ(match.games[0]->Rounds(), match.games[1]->Rounds());
    EXPECT_EQ(match.games[0]->FinalBoard(), match.games[1]->FinalBoard());
}

TEST(OnlineMatch, AGameCutOffForAFewSecondsCatchesUpOrIsDroppedAlikeOnEveryDevice) {
    OnlineMatch match;
    ASSERT_TRUE(match.server.Ready()) << match.server.Error();
    ASSERT_TRUE(match.StartLobbyMatch(true)) << match.Outputs();
    GameProcess& cut = *match.games[2];
    ASSERT_TRUE(match.RunUntil([&] { return match.AllPlayed(1); }, OnlineMatch::matchTime))
        << match.Outputs();
    const std::string cutId = cut.PlayerId();
    match.relay->Cut(true);
    match.RunUntil([] { return false; }, 3);
    match.relay->Cut(false);
    ASSERT_TRUE(match.AllEnded(OnlineMatch::matchTime)) << match.Outputs();

    GameProcess& ann = *match.games[0];
    GameProcess& ben = *match.games[1];
    for (GameProcess* game : {&ann, &ben}) EXPECT_EQ(game->status, 0) << match.Outputs();
    // The two that kept their connection agree on everything.
    EXPECT_EQ(ann.Dropped(), ben.Dropped());
    EXPECT_EQ(ann.Rounds(), ben.Rounds());
    EXPECT_EQ(ann.FinalBoard(), ben.FinalBoard());
    EXPECT_FALSE(ann.FinalBoard().empty()) << match.Outputs();
    if (ann.Dropped().empty()) {
        // It caught up: the same match for all three.
        EXPECT_EQ(cut.FinalBoard(), ann.FinalBoard()) << match.Outputs();
        EXPECT_EQ(cut.Rounds(), ann.Rounds());
    } else {
        // Dropped by both in the same step, and it knew it was out.
        EXPECT_EQ(ann.Dropped(), std::vector<std::string>{cutId});
        EXPECT_TRUE(cut.Logged("PlayerStatus: ")) << cut.log;
        EXPECT_EQ(cut.status, 0) << match.Outputs();
    }
}

TEST(OnlineMatch, TheServerRestartedBetweenTwoRoundsLosesNoDecision) {
    OnlineMatch match;
    ASSERT_TRUE(match.server.Ready()) << match.server.Error();
    ASSERT_TRUE(match.StartLobbyMatch()) << match.Outputs();
    ASSERT_TRUE(match.RunUntil([&] { return match.AllPlayed(2); }, OnlineMatch::matchTime))
        << match.Outputs();
    match.server.Kill();
    ASSERT_TRUE(match.server.Restart()) << match.server.Error();
    ASSERT_TRUE(match.AllEnded(OnlineMatch::matchTime)) << match.Outputs();
    ExpectTheSameMatch(match);
    for (auto& game : match.games)
        EXPECT_TRUE(game->Logged("Firebase: self has disconnected from cloud")) << game->log;
}

}  // namespace
}  // namespace gs
