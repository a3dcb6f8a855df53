#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/RedisConnection.h"

namespace gs {

// A connection to the online server run by its own thread: commands queue up
// from any thread, go out in order (pipelined in batches) and each reply goes
// to its handler on the link's thread. The link connects at Start and
// reconnects after a failure, waiting a little longer after each failed
// attempt (up to half a second). A command that cannot reach the server is
// answered with a lost reply, never dropped silently. A link that is cut (a
// lost network, for tests) stays down until it is restored.
class RedisLink {
public:
    using ReplyHandler = std::function<void(const RedisReply&)>;

    RedisLink(RedisEndpoint endpoint, std::string user, std::string password);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // Set before Start: the state handler (link thread) and a periodic task.
    std::function<void(bool connected)> onStateChange;
    std::function<void()> onTick;
    std::chrono::milliseconds tickInterval{0};

    void Start();
    // Stops the thread; queued commands are answered as lost.
    void Stop();

    // Queues a command. Any thread.
    void Send(std::vector<std::string> argv, ReplyHandler onReply);
    // Queues work to run on the link's thread in order with the commands.
    void Run(std::function<void()> task);
    // The account used from the next connection on.
    void SetCredentials(std::string user, std::string password);
    // Cuts the connection (and keeps it down) or lets it come back.
    void SetCut(bool cut);
    bool IsConnected() const { return connected; }

private:
    struct Request {
        std::vector<std::string> argv;
        ReplyHandler onReply;
        std::function<void()> task;
    };

    void Loop(std::stop_token stop);
    // Answers every queued command as lost.
    void FailAll(const std::string& why);
    void SetState(bool up);
    // Sends the commands of `batch` from `begin` up to a task or the end; returns where it stopped.
    size_t SendRun(std::vector<Request>& batch, size_t begin);

    const RedisEndpoint endpoint;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> requests;
    std::string user;
    std::string password;
    bool cut = false;
    bool stopping = false;
    std::atomic<bool> connected{false};
    RedisConnection connection;
    std::jthread thread;
};

}  // namespace gs
