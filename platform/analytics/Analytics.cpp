/*
 * Stamps each event with the current time and sends it first to the sink, meaning the log and the
 * event file, and then to the listeners. Send is the single path for all kinds; the public event
 * methods only choose the kind. The sink's settings and the listener list have separate mutexes,
 * and the sink's is released before the listeners run, so a listener may change the settings or
 * send another event.
 */
#include "platform/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsJson.h"
#include "platform/core/Log.h"
#include "platform/core/UtcTicks.h"
#include "platform/device/DataFolder.h"

namespace gs {

namespace {

// The sink's switches. The mutex also keeps this process's writes one after
// another; O_APPEND keeps other processes' lines whole.
std::mutex sinkMutex;
bool enabled = true;
std::string fileName{Analytics::defaultFileName};
// True from a failed write's warning until a write succeeds or the file name is changed.
bool failureReported = false;

// Recursive, so that a listener may send an event or unsubscribe itself.
std::recursive_mutex listenerMutex;
std::vector<std::pair<int, Analytics::Listener>> listeners;
// Ids only count up, so an old id does not come to name a later listener.
int nextListenerId = 1;

// Appends `line` to `path` in one write where the system allows it. Returns the
// error of a failed open, write or close.
std::optional<std::error_code> AppendLine(const std::filesystem::path& path, std::string_view line) {
    // O_CREAT makes the file on first use, and O_CLOEXEC keeps the descriptor from programs this
    // process starts.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::error_code(errno, std::generic_category());
    std::optional<std::error_code> error;
    // write may take fewer bytes than asked: if 60 of 100 go out, the next round sends the
    // remaining 40.
    while (!line.empty()) {
        ssize_t written = ::write(fd, line.data(), line.size());
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            error = std::error_code(errno, std::generic_category());
            break;
        }
        line.remove_prefix(static_cast<size_t>(written));
    }
    // Closed after a failed write too, and the write's error is kept in preference to one from
    // close.
    if (::close(fd) != 0 && !error) error = std::error_code(errno, std::generic_category());
    return error;
}

}  // namespace

void Analytics::CustomEvent(std::string_view name, AnalyticsParameters parameters) {
    Send(AnalyticsEvent::Kind::CUSTOM, name, std::move(parameters));
}

void Analytics::LevelStart(std::string_view levelName, AnalyticsParameters parameters) {
    Send(AnalyticsEvent::Kind::LEVEL_START, levelName, std::move(parameters));
}

void Analytics::LevelComplete(std::string_view levelName, AnalyticsParameters parameters) {
    Send(AnalyticsEvent::Kind::LEVEL_COMPLETE, levelName, std::move(parameters));
}

void Analytics::LevelFail(std::string_view levelName, AnalyticsParameters parameters) {
    Send(AnalyticsEvent::Kind::LEVEL_FAIL, levelName, std::move(parameters));
}

void Analytics::ScreenVisit(std::string_view screenName) {
    Send(AnalyticsEvent::Kind::SCREEN_VISIT, screenName, {});
}

void Analytics::TutorialStart(std::string_view tutorialId, AnalyticsParameters parameters) {
    Send(AnalyticsEvent::Kind::TUTORIAL_START, tutorialId, std::move(parameters));
}

bool Analytics::SetEnabled(bool on) {
    std::lock_guard lock(sinkMutex);
    // Read and replaced under one lock, so the caller gets exactly the state it displaced and can
    // restore it.
    return std::exchange(enabled, on);
}

bool Analytics::IsEnabled() {
    std::lock_guard lock(sinkMutex);
    return enabled;
}

void Analytics::SetFileName(std::string name) {
    std::lock_guard lock(sinkMutex);
    fileName = std::move(name);
    // Lets the first failure on the new file be logged even if one on the old file was already
    // reported.
    failureReported = false;
}

std::string Analytics::FileName() {
    std::lock_guard lock(sinkMutex);
    return fileName;
}

int Analytics::Subscribe(Listener listener) {
    std::lock_guard lock(listenerMutex);
    int id = nextListenerId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void Analytics::Unsubscribe(int id) {
    // Notify holds this mutex while it calls listeners, so a removal from another thread waits for
    // a running delivery to finish.
    std::lock_guard lock(listenerMutex);
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Analytics::Send(AnalyticsEvent::Kind kind, std::string_view name, AnalyticsParameters&& parameters) {
    AnalyticsEvent event{kind, std::string(name), std::move(parameters), UtcTicks::Now()};
    if (IsEnabled()) {
        // Escaped like the file, so no caller's text can break the log line.
        std::string line = "Analytics: ";
        // A level start named "Cave" logs as "Analytics: levelStart Cave", while a custom event
        // shows only its name.
        if (kind != AnalyticsEvent::Kind::CUSTOM) {
            line += AnalyticsEvent::KindName(kind);
            line += ' ';
        }
        line += AnalyticsJson::Escaped(event.name);
        if (!event.parameters.empty()) line += ' ' + AnalyticsJson::Object(event.parameters);
        Log::Info(line);
        Write(event);
    }
    Notify(event);
}

void Analytics::Write(const AnalyticsEvent& event) {
    // The line break is part of the text handed to AppendLine, so it goes out in the same write as
    // the JSON.
    std::string line = AnalyticsJson::Line(event) + '\n';
    std::string warning;
    {
        std::lock_guard lock(sinkMutex);
        auto path = DataFolder::FilePath(fileName);
        std::optional<std::error_code> error;
        std::string where;
        if (path) {
            error = AppendLine(*path, line);
            where = path->string();
        } else {
            // A refused name is treated like a failed write and so follows the same warn-once
            // rule.
            error = std::make_error_code(std::errc::invalid_argument);
            where = "\"" + AnalyticsJson::Escaped(fileName) + "\" (not a plain file name)";
        }
        // Two failures, a success and another failure give two warnings, for the first and the
        // last failure.
        if (!error) {
            failureReported = false;
        } else if (!failureReported) {
            failureReported = true;
            warning = "Analytics: cannot append events to " + where + ": " + error->message();
        }
    }
    // Logged outside the lock: a log subscriber may send an event itself.
    if (!warning.empty()) Log::Warning(warning);
}

void Analytics::Notify(const AnalyticsEvent& event) {
    std::lock_guard lock(listenerMutex);
    // Ids are collected first because a listener may change the list during the calls. One that is
    // added meanwhile does not hear this event.
    std::vector<int> ids;
    ids.reserve(listeners.size());
    for (const auto& entry : listeners) ids.push_back(entry.first);
    for (int id : ids) {
        // Looked up again: an earlier listener may have removed this one.
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == listeners.end()) continue;
        Listener listener = it->second;  // a copy survives the listener unsubscribing itself
        listener(event);
    }
}

}  // namespace gs
