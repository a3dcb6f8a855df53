/*
 * Runs one thread that owns the connection and works through a queue of requests. Send and Run
 * append under `mutex` and wake Loop, which connects, takes the whole queue as a batch, runs the
 * tasks and gives each stretch of commands to SendRun. While there is no connection, FailAll
 * answers the commands as lost. Handlers and tasks run without `mutex`, so they may queue more
 * work.
 */
#include "platform/cloud/RedisLink.h"

#include <algorithm>

namespace gs {

namespace {

constexpr std::chrono::milliseconds connectTimeout{2000};
// The wait doubles after each failed attempt up to the limit: 20, 40, 80, 160, 320, then 500 ms
// from there on. A successful connection sets it back to 20.
constexpr std::chrono::milliseconds firstRetry{20};
constexpr std::chrono::milliseconds longestRetry{500};

}  // namespace

RedisLink::RedisLink(RedisEndpoint endpoint, std::string user, std::string password)
    : endpoint(std::move(endpoint)), user(std::move(user)), password(std::move(password)) {}

RedisLink::~RedisLink() {
    Stop();
}

void RedisLink::Start() {
    thread = std::jthread([this](std::stop_token stop) { Loop(stop); });
}

// Must not be called from a handler or task, because the link's thread can't join itself. A second
// call finds no thread to join and only answers what was queued since.
void RedisLink::Stop() {
    {
        // Loop's waits test `stopping` and not the stop token. Setting it under the mutex keeps
        // the wake-up from falling between their test and their sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
    // With the thread gone, nobody else empties the queue. The remaining handlers and tasks run
    // here, on the thread that called Stop.
    FailAll("the client stopped");
}

void RedisLink::Send(std::vector<std::string> argv, ReplyHandler onReply) {
    // Always queued, also when the link is down: the link's thread answers it,
    // so a handler never runs inside the caller (which may hold its own lock).
    {
        std::lock_guard lock(mutex);
        requests.push_back({std::move(argv), std::move(onReply), {}});
    }
    wake.notify_all();
}

void RedisLink::Run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        // A filled `task` is what marks a request as work rather than a command, for Loop, SendRun
        // and FailAll alike.
        requests.push_back({{}, {}, std::move(task)});
    }
    wake.notify_all();
}

void RedisLink::SetCredentials(std::string newUser, std::string newPassword) {
    // Nothing is woken: an open connection keeps its account, and Loop copies the new one when it
    // next connects.
    std::lock_guard lock(mutex);
    user = std::move(newUser);
    password = std::move(newPassword);
}

void RedisLink::SetCut(bool on) {
    {
        std::lock_guard lock(mutex);
        cut = on;
    }
    wake.notify_all();
}

void RedisLink::FailAll(const std::string& why) {
    // The queue is swapped out so that the handlers run unlocked; one that calls Send would
    // otherwise lock the mutex twice. Tasks need no connection, so they are run, not failed.
    std::deque<Request> failed;
    {
        std::lock_guard lock(mutex);
        failed.swap(requests);
    }
    for (Request& request : failed) {
        if (request.task)
            request.task();
        else if (request.onReply)
            request.onReply(RedisReply::Lost(why));
    }
}

void RedisLink::SetState(bool up) {
    // The exchange returns the former state, so the handler hears changes only. Repeated failed
    // attempts report nothing.
    if (connected.exchange(up) != up && onStateChange) onStateChange(up);
}

// With a batch of A, B, task, C and `begin` 0, this sends A and B, reads both replies and returns
// 2. The request at `begin` must be a command, or the result would not advance.
size_t RedisLink::SendRun(std::vector<Request>& batch, size_t begin) {
    size_t end = begin;
    while (end < batch.size() && !batch[end].task) ++end;
    size_t appended = begin;
    while (appended < end && connection.Append(batch[appended].argv)) ++appended;
    const bool flushed = connection.Flush();
    for (size_t i = begin; i < end; ++i) {
        // Replies carry no id and are matched to commands by their order, one read for each
        // command. A lost reply means only that no answer came: the server may still have run the
        // command.
        RedisReply reply = (i < appended && flushed && connection.IsOpen())
                               ? connection.Read()
                               : RedisReply::Lost("the connection to the server was lost");
        if (batch[i].onReply) batch[i].onReply(reply);
    }
    // Replies may be left unread after a failure and would then be taken for answers to later
    // commands, so the connection is given up.
    if (!connection.IsOpen() || !flushed || appended < end) {
        connection.Close();
        SetState(false);
    }
    return end;
}

void RedisLink::Loop(std::stop_token stop) {
    std::chrono::milliseconds retry = firstRetry;
    auto nextTick = std::chrono::steady_clock::now() + tickInterval;
    while (!stop.stop_requested()) {
        if (!connection.IsOpen()) {
            std::string name, secret;
            {
                std::unique_lock lock(mutex);
                if (cut) {
                    // Down on purpose: every command is answered as lost until the cut ends.
                    wake.wait(lock, [&] { return !cut || stopping || !requests.empty(); });
                    const bool fail = cut && !requests.empty();
                    const bool leave = stopping;
                    // FailAll takes the same mutex, so it must be released first.
                    lock.unlock();
                    if (fail) FailAll("not connected to the server");
                    if (leave) break;
                    continue;
                }
                // The account is copied so that connecting, which can take seconds, doesn't hold
                // up callers of Send.
                name = user;
                secret = password;
            }
            std::string error;
            // The link is up only once the server serves: a server that has just
            // restarted refuses every command while it loads its data, and a
            // listener's snapshot asked for then would be refused, not lost.
            if (connection.Open(endpoint, connectTimeout, error) &&
                connection.Authenticate(name, secret, error) && connection.IsServing(error)) {
                retry = firstRetry;
                SetState(true);
            } else {
                connection.Close();
                SetState(false);
                // Until the next attempt, commands fail at once rather than wait.
                const auto until = std::chrono::steady_clock::now() + retry;
                // The first pass answers what is already queued, and each later command wakes the
                // thread to be answered too. The deadline is set once, so these passes don't
                // restart the wait.
                while (true) {
                    FailAll("cannot reach the server: " + error);
                    std::unique_lock lock(mutex);
                    if (!wake.wait_until(lock, until, [&] { return stopping || !requests.empty(); })) break;
                    if (stopping) break;
                }
                retry = std::min(retry * 2, longestRetry);
                continue;
            }
        }
        std::vector<Request> batch;
        bool cutNow = false;
        {
            std::unique_lock lock(mutex);
            auto ready = [&] { return stopping || cut || !requests.empty(); };
            // With a tick interval the wait also ends at `nextTick`, possibly with an empty batch.
            // Without one it lasts until there is something to do.
            if (tickInterval.count() > 0)
                wake.wait_until(lock, nextTick, ready);
            else
                wake.wait(lock, ready);
            if (stopping) break;
            cutNow = cut;
            // On a cut the requests stay queued, and the next pass answers them as lost in the
            // branch above.
            if (!cutNow) {
                batch.assign(std::make_move_iterator(requests.begin()),
                             std::make_move_iterator(requests.end()));
                requests.clear();
            }
        }
        if (cutNow) {
            connection.Close();
            SetState(false);
            continue;
        }
        if (connection.HasClosedWhileIdle()) {
            // The server dropped the idle connection: reconnect first, then send.
            connection.Close();
            SetState(false);
            std::lock_guard lock(mutex);
            // Nothing of the batch has been sent, so it can go back without a command running
            // twice. It goes in front of newer requests to keep the order.
            requests.insert(requests.begin(), std::make_move_iterator(batch.begin()),
                            std::make_move_iterator(batch.end()));
            continue;
        }
        if (tickInterval.count() > 0 && std::chrono::steady_clock::now() >= nextTick) {
            // Counted from now and not from the missed time, so a late tick isn't followed by a
            // burst of them.
            nextTick = std::chrono::steady_clock::now() + tickInterval;
            if (onTick) onTick();
        }
        size_t i = 0;
        while (i < batch.size()) {
            if (batch[i].task) {
                batch[i].task();
                ++i;
            } else if (connection.IsOpen()) {
                i = SendRun(batch, i);
            } else {
                // After a loss in mid-batch the remaining commands are answered in turn, and the
                // tasks between them still run in their places.
                if (batch[i].onReply)
                    batch[i].onReply(RedisReply::Lost("the connection to the server was lost"));
                ++i;
            }
        }
    }
    connection.Close();
    SetState(false);
}

}  // namespace gs
