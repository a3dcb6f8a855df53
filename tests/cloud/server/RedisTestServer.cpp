/*
 * Runs a private redis-server for a test, reachable only through a Unix socket in a temporary
 * folder. The constructor makes the folder, writes an account file with new passwords, starts the
 * process and may load the function library; a failure is kept as text in `error` and not thrown.
 * Commands go through As, which opens a connection for each call and also serves Start to find out
 * when the server answers. `pid` is positive only while there is a child to signal and reap, and
 * the folder outlives Stop and Kill so that Restart finds its data again.
 */
#include "tests/cloud/server/RedisTestServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Guid.h"

extern char** environ;

namespace gs::test {

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string NewPassword() {
    std::string text = Guid::NewGuid().ToString() + Guid::NewGuid().ToString();
    std::erase(text, '-');
    return text;
}

}  // namespace

RedisTestServer::RedisTestServer(bool loadLibrary, Session session) : session(session) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gs-redis-XXXXXX";
    // mkdtemp writes the real name over the X's in place, so `pattern` holds the folder's path
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return;
    }
    folder = pattern;
    gamePassword = NewPassword();
    adminPassword = NewPassword();
    std::string users = ReadFile(std::string(GS_SOURCE_DIR) + "/server/users.acl.in");
    ReplaceAll(users, "@ADMIN_USER@", "admin");
    // In a Redis account file, > in front of a password means that it is given in plain text.
    ReplaceAll(users, "@ADMIN_PASSWORD@", ">" + adminPassword);
    ReplaceAll(users, "@GAME_USER@", "game");
    ReplaceAll(users, "@GAME_PASSWORD@", ">" + gamePassword);
    {
        // The inner block closes the file, and so flushes it, before Start lets the server read
        // it.
        std::ofstream out(folder + "/users.acl");
        out << users;
    }
    ready = Start() && (!loadLibrary || LoadLibrary());
}

RedisTestServer::~RedisTestServer() {
    // The server must be gone before its folder is removed, or it could still write there. The
    // error code keeps remove_all from throwing in a destructor.
    Stop();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

RedisEndpoint RedisTestServer::Endpoint() const {
    RedisEndpoint endpoint;
    endpoint.socketPath = folder + "/redis.sock";
    return endpoint;
}

CloudCredentials RedisTestServer::Credentials() const {
    CloudCredentials credentials = GameCredentials();
    credentials.adminUser = "admin";
    credentials.adminPassword = adminPassword;
    return credentials;
}

CloudCredentials RedisTestServer::GameCredentials() const {
    CloudCredentials credentials;
    credentials.user = "game";
    credentials.password = gamePassword;
    credentials.adminPassword.clear();
    return credentials;
}

RedisReply RedisTestServer::As(const std::string& user, const std::string& password,
                               const std::vector<std::string>& argv) const {
    RedisConnection connection;
    std::string why;
    // Failures come back as replies too, so a caller can examine a refused login like a refused
    // command.
    if (!connection.Open(Endpoint(), std::chrono::milliseconds(2000), why)) return RedisReply::Lost(why);
    if (!user.empty() && !connection.Authenticate(user, password, why)) {
        RedisReply refused;
        refused.type = RedisReply::Type::ERROR;
        refused.text = why;
        return refused;
    }
    return connection.Command(argv);
}

RedisReply RedisTestServer::Admin(const std::vector<std::string>& argv) const {
    return As("admin", adminPassword, argv);
}

RedisReply RedisTestServer::AsGame(const std::vector<std::string>& argv) const {
    return As("game", gamePassword, argv);
}

bool RedisTestServer::LoadLibrary() {
    const RedisReply reply = Admin(
        {"FUNCTION", "LOAD", "REPLACE", ReadFile(std::string(GS_SOURCE_DIR) + "/server/gearsprint.lua")});
    if (reply.IsError()) error = "loading the function library: " + reply.text;
    return !reply.IsError();
}

bool RedisTestServer::Start() {
    const std::string config = std::string(GS_SOURCE_DIR) + "/server/redis.conf";
    // Options after the configuration file override it. Port 0 turns TCP off and leaves only the
    // socket.
    std::vector<std::string> args{"redis-server",
                                  config,
                                  "--dir",
                                  folder,
                                  "--unixsocket",
                                  folder + "/redis.sock",
                                  "--unixsocketperm",
                                  "700",
                                  "--aclfile",
                                  folder + "/users.acl",
                                  "--logfile",
                                  folder + "/redis.log",
                                  "--port",
                                  "0"};
    // The pointers lead into the strings of `args`, which must stay unchanged until the process is
    // spawned.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The server gets none of this process's open files (the sockets of its clients among them).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // In a session of its own, the server does not get the signals a terminal sends to the test,
    // such as Ctrl+C.
    if (session == Session::OWN) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const int spawned = posix_spawnp(&pid, "redis-server", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid = -1;
        error = "cannot start redis-server (run scripts/setup)";
        return false;
    }
    // Wait for the server to answer on its socket: at most 30 s, trying every few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A server that exits early, for example over a bad setting, is reaped here and its log
        // reported, without waiting out the 30 s.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            error = "redis-server stopped at once:\n" + ReadFile(folder + "/redis.log");
            return false;
        }
        const RedisReply reply = Admin({"PING"});
        // Connection failures and error replies are expected while the server starts, and simply
        // lead to another try.
        if (reply.type == RedisReply::Type::STATUS && reply.text == "PONG") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    error = "redis-server did not answer within 30 s";
    return false;
}

void RedisTestServer::Stop() {
    // kill with 0 or -1 would signal a whole group of processes or every process it may reach, so
    // the guard must come first.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid = -1;
}

void RedisTestServer::Kill() {
    if (pid <= 0) return;
    // SIGKILL leaves the server no chance to save anything, as in a crash. The wait below returns
    // once the process is gone.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

bool RedisTestServer::Restart() {
    // Does nothing after Kill. The library is not loaded again, so the functions must come back
    // from the data in the folder.
    Stop();
    ready = Start();
    return ready;
}

}  // namespace gs::test
