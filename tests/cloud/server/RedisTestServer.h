#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/cloud/CloudCredentials.h"
#include "platform/cloud/RedisConnection.h"
#include "platform/cloud/RedisEndpoint.h"

namespace gs::test {

// A private online server for one test or benchmark: redis-server started with
// the repository's settings (server/redis.conf) and user list
// (server/users.acl.in, filled with random passwords) on a unix socket in a
// new temporary folder, with the game's function library loaded. It waits for
// the socket with a bounded loop, and stops the server and removes the folder
// when it goes.
//
// A benchmark that runs hundreds of clients beside the server starts it in a
// session of its own: the scheduler then shares the processors between the
// server and the clients as between two programs (as if the server had a
// machine of its own), not among the server's one thread and every client
// thread. Such a server does not get the terminal's Ctrl-C; its owner stops it.
class RedisTestServer {
public:
    enum class Session { SHARED, OWN };

    // Starts the server; with `loadLibrary` false the function library is left out.
    explicit RedisTestServer(bool loadLibrary = true, Session session = Session::SHARED);
    ~RedisTestServer();
    RedisTestServer(const RedisTestServer&) = delete;
    RedisTestServer& operator=(const RedisTestServer&) = delete;

    // True when the server answers; otherwise Error says why.
    bool Ready() const { return ready; }
    const std::string& Error() const { return error; }

    RedisEndpoint Endpoint() const;
    // The game's user and the administrator.
    CloudCredentials Credentials() const;
    // The game's user only.
    CloudCredentials GameCredentials() const;

    // One command as the administrator, or as the game's user, on a new connection.
    RedisReply Admin(const std::vector<std::string>& argv) const;
    RedisReply AsGame(const std::vector<std::string>& argv) const;
    RedisReply As(const std::string& user, const std::string& password,
                  const std::vector<std::string>& argv) const;
    // Loads server/gearsprint.lua as the administrator.
    bool LoadLibrary();

    // Kills the server as a crash would (no shutdown, no final save).
    void Kill();
    // Starts it again on the same folder, which keeps its append-only file.
    bool Restart();

private:
    bool Start();
    void Stop();

    std::string folder;
    std::string gamePassword;
    std::string adminPassword;
    Session session = Session::SHARED;
    pid_t pid = -1;
    bool ready = false;
    std::string error;
};

}  // namespace gs::test
