#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace gs {

// The game-wide log. Every line starts with the name of the component that
// wrote it and a colon ("PlayManager: ..."). Lines go at once to a plain text
// sink on stderr; subscribers (the on-screen error log, tests) receive them on
// the main thread: lines written on other threads are queued and handed over
// by DeliverPending, which the frame loop calls once per frame.
class Log {
public:
    enum class Level { INFO, WARNING, ERROR };

    struct Line {
        Level level;
        std::string text;
    };

    using Subscriber = std::function<void(const Line&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(Level level, std::string_view text);

    // Adds a subscriber; the returned id removes it again.
    static int Subscribe(Subscriber subscriber);
    static void Unsubscribe(int id);

    // Hands the lines queued by other threads to the subscribers. Main thread only.
    static void DeliverPending();

    // The thread that counts as the main thread (default: the first thread that logs
    // or subscribes). The frame loop claims it when it starts.
    static void SetMainThread();
    static bool IsMainThread();

    // Turns the stderr sink on or off (on by default; tests that provoke errors may
    // silence it). Returns the previous state.
    static bool SetEcho(bool on);

    static const char* LevelName(Level level);
};

}  // namespace gs
