#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/cloud/RedisConnection.h"

namespace gs {

// The connection on which a client hears the server's change notifications
// (publish and subscribe), run by its own thread. It keeps the set of channels
// that its owner wants, subscribes to them after every (re)connection and
// reports each confirmed subscription, so that the owner can read a fresh
// snapshot after it, and every message. Like RedisLink it reconnects by itself
// unless it is cut.
class RedisSubscriber {
public:
    RedisSubscriber(RedisEndpoint endpoint, std::string user, std::string password);
    ~RedisSubscriber();
    RedisSubscriber(const RedisSubscriber&) = delete;
    RedisSubscriber& operator=(const RedisSubscriber&) = delete;

    // Set before Start; all run on the subscriber's thread.
    std::function<void(bool connected)> onStateChange;
    std::function<void(const std::string& channel)> onSubscribed;
    std::function<void(const std::string& channel, const std::string& message)> onMessage;

    void Start();
    void Stop();

    // Adds or removes a channel. Any thread.
    void Subscribe(const std::string& channel);
    void Unsubscribe(const std::string& channel);
    void SetCredentials(std::string user, std::string password);
    void SetCut(bool cut);
    bool IsConnected() const { return connected; }

private:
    void Loop(std::stop_token stop);
    void Wake();
    void SetState(bool up);
    // Waits until the wake-up event or the socket `fd` (when not -1) is ready, at most `timeoutMs`.
    // Returns true when the socket is readable.
    bool WaitFor(int fd, int timeoutMs);

    const RedisEndpoint endpoint;
    std::mutex mutex;
    std::set<std::string> wanted;
    // Channels added since the thread last looked: each is reported once more as
    // subscribed, also when the connection already had it.
    std::set<std::string> announce;
    std::string user;
    std::string password;
    bool cut = false;
    std::atomic<bool> connected{false};
    int wakeFd = -1;
    RedisConnection connection;
    std::jthread thread;
};

}  // namespace gs
