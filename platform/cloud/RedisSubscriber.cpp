/*
 * Keeps a publish and subscribe connection in step with the set of channels its owner wants.
 * Callers change the shared state under `mutex`, and Wake interrupts the thread's poll through an
 * event descriptor. Loop alone uses the connection: it compares `wanted` with what it has asked
 * for, sends the difference and passes on confirmations and messages. Handlers run without the
 * mutex, so they may subscribe or unsubscribe themselves.
 */
#include "platform/cloud/RedisSubscriber.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gs {

namespace {

constexpr std::chrono::milliseconds connectTimeout{2000};
constexpr int firstRetryMs = 20;
constexpr int longestRetryMs = 500;

}  // namespace

RedisSubscriber::RedisSubscriber(RedisEndpoint endpoint, std::string user, std::string password)
    : endpoint(std::move(endpoint)), user(std::move(user)), password(std::move(password)) {
    // Non-blocking, so neither Wake nor the read in WaitFor can stall on it.
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

RedisSubscriber::~RedisSubscriber() {
    // The thread polls this descriptor, so it has to end before the descriptor is closed.
    Stop();
    if (wakeFd >= 0) close(wakeFd);
}

void RedisSubscriber::Start() {
    thread = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

void RedisSubscriber::Stop() {
    if (!thread.joinable()) return;
    // The stop is requested before the wake-up. The other way round, the thread could use up the
    // wake-up, see no stop and go back to sleep.
    thread.request_stop();
    Wake();
    thread.join();
}

void RedisSubscriber::Subscribe(const std::string& channel) {
    {
        std::lock_guard lock(mutex);
        wanted.insert(channel);
        // Subscribing again to a channel the connection already has changes nothing in `wanted`,
        // so no new confirmation would come. This entry makes Loop report it anyway.
        announce.insert(channel);
    }
    Wake();
}

void RedisSubscriber::Unsubscribe(const std::string& channel) {
    {
        std::lock_guard lock(mutex);
        // An entry left in `announce` needs no removal, since Loop reports only channels that are
        // still wanted.
        wanted.erase(channel);
    }
    Wake();
}

void RedisSubscriber::SetCredentials(std::string newUser, std::string newPassword) {
    std::lock_guard lock(mutex);
    user = std::move(newUser);
    password = std::move(newPassword);
}

void RedisSubscriber::SetCut(bool on) {
    {
        std::lock_guard lock(mutex);
        cut = on;
    }
    Wake();
}

void RedisSubscriber::Wake() {
    // The write adds one to a counter that stays set until it is read. A wake-up sent before the
    // thread waits is therefore kept, and several merge into one.
    const uint64_t one = 1;
    if (wakeFd >= 0) [[maybe_unused]]
        auto written = write(wakeFd, &one, sizeof one);
}

void RedisSubscriber::SetState(bool up) {
    if (connected.exchange(up) != up && onStateChange) onStateChange(up);
}

bool RedisSubscriber::WaitFor(int fd, int timeoutMs) {
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
    // Without a socket only the wake-up event is polled, which makes this a sleep that Wake can
    // end. A timeout of -1 waits without limit.
    const int n = poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
    if (n <= 0) return false;
    if (fds[0].revents & POLLIN) {
        // Reading sets the counter back to zero; otherwise each later poll would return at once.
        uint64_t count;
        [[maybe_unused]] auto got = read(wakeFd, &count, sizeof count);
    }
    // A hang-up or error counts as readable, so that Loop goes on to read instead of waiting on a
    // dead socket.
    return fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR));
}

void RedisSubscriber::Loop(std::stop_token stop) {
    int retryMs = firstRetryMs;
    std::set<std::string> sent;       // asked for on this connection
    std::set<std::string> confirmed;  // confirmed by the server on this connection
    while (!stop.stop_requested()) {
        bool isCut;
        std::string name, secret;
        {
            std::lock_guard lock(mutex);
            isCut = cut;
            name = user;
            secret = password;
        }
        if (isCut) {
            if (connection.IsOpen()) {
                connection.Close();
                SetState(false);
            }
            WaitFor(-1, -1);
            continue;
        }
        if (!connection.IsOpen()) {
            std::string error;
            if (!connection.Open(endpoint, connectTimeout, error) ||
                !connection.Authenticate(name, secret, error)) {
                connection.Close();
                SetState(false);
                // Wake also ends this wait, so a new subscription or a stop doesn't sit out the
                // whole delay.
                WaitFor(-1, retryMs);
                retryMs = std::min(retryMs * 2, longestRetryMs);
                continue;
            }
            retryMs = firstRetryMs;
            // A new connection has no subscriptions. Emptying `sent` makes the comparison below
            // ask for every wanted channel again.
            sent.clear();
            confirmed.clear();
            SetState(true);
        }
        std::vector<std::string> add, remove, known;
        {
            std::lock_guard lock(mutex);
            // With `wanted` {a, c} and `sent` {a, b}, c is added and b removed. The comparison
            // needs sorted input, which std::set gives.
            std::set_difference(wanted.begin(), wanted.end(), sent.begin(), sent.end(),
                                std::back_inserter(add));
            std::set_difference(sent.begin(), sent.end(), wanted.begin(), wanted.end(),
                                std::back_inserter(remove));
            // A channel not yet confirmed is left out, as it will be reported when the server's
            // confirmation arrives.
            for (const std::string& channel : announce)
                if (confirmed.count(channel) && wanted.count(channel)) known.push_back(channel);
            announce.clear();
        }
        for (const std::string& channel : known)
            if (onSubscribed) onSubscribed(channel);
        bool ok = true;
        if (!add.empty()) {
            std::vector<std::string> argv{"SUBSCRIBE"};
            argv.insert(argv.end(), add.begin(), add.end());
            ok = connection.Append(argv);
            // Marked even when Append fails: the connection is then closed, and the next one
            // starts with an empty set.
            sent.insert(add.begin(), add.end());
        }
        if (ok && !remove.empty()) {
            std::vector<std::string> argv{"UNSUBSCRIBE"};
            argv.insert(argv.end(), remove.begin(), remove.end());
            ok = connection.Append(argv);
            for (const std::string& channel : remove) {
                sent.erase(channel);
                confirmed.erase(channel);
            }
        }
        if (ok && (!add.empty() || !remove.empty())) ok = connection.Flush();
        if (ok && WaitFor(connection.Fd(), 1000)) {
            std::vector<RedisReply> replies;
            ok = connection.ReadAvailable(replies);
            for (const RedisReply& reply : replies) {
                // The server sends three parts: kind, channel, and the message or a count.
                // SUBSCRIBE with two channels is confirmed by two such replies.
                if (reply.type != RedisReply::Type::ARRAY || reply.elements.size() < 3) continue;
                const std::string& kind = reply.elements[0].text;
                const std::string& channel = reply.elements[1].text;
                if (kind == "message") {
                    if (onMessage) onMessage(channel, reply.elements[2].text);
                } else if (kind == "subscribe") {
                    // The channel may have been dropped while its confirmation was under way, so
                    // it counts only if still asked for. The owner's present wish is then checked
                    // separately before reporting.
                    if (sent.count(channel)) confirmed.insert(channel);
                    bool still;
                    {
                        std::lock_guard lock(mutex);
                        still = wanted.count(channel) > 0;
                    }
                    if (still && onSubscribed) onSubscribed(channel);
                }
            }
        }
        // The next pass reconnects at once; the growing delay applies only after a failed attempt.
        if (!ok) {
            connection.Close();
            SetState(false);
        }
    }
    connection.Close();
    SetState(false);
}

}  // namespace gs
