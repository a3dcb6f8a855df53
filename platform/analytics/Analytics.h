#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsEvent.h"

namespace gs {

// The game's analytics service. Callers send named custom events and the
// standard events (level start, complete and fail, screen visit, tutorial
// start), each with ordered key-value parameters; the service knows nothing of
// the game and takes names and parameters as they come.
//
// There is no hosted service behind it: the sink writes every event as an info
// line "Analytics: <name> <parameters>" to the log and appends it as one JSON
// line (see AnalyticsJson) to a file in the data folder, "analytics.jsonl"
// unless set otherwise. The file is opened for appending on each event, so
// lines of several writers never mix; a failed write is logged as a warning
// once (until a write succeeds again) and the game goes on. Switched off, the
// sink logs and writes nothing. Listeners hear every event either way.
//
// Events are sent from the main thread; every operation is safe from any
// thread all the same.
class Analytics {
public:
    using Listener = std::function<void(const AnalyticsEvent&)>;

    static constexpr std::string_view defaultFileName = "analytics.jsonl";

    // A custom event.
    static void CustomEvent(std::string_view name, AnalyticsParameters parameters = {});
    // The standard level events, named after the level.
    static void LevelStart(std::string_view levelName, AnalyticsParameters parameters = {});
    static void LevelComplete(std::string_view levelName, AnalyticsParameters parameters = {});
    static void LevelFail(std::string_view levelName, AnalyticsParameters parameters = {});
    // The standard event of a visit to the screen `screenName`.
    static void ScreenVisit(std::string_view screenName);
    // The standard event of a tutorial's start.
    static void TutorialStart(std::string_view tutorialId, AnalyticsParameters parameters = {});

    // Switches the log line and the file line of each event on or off (on at
    // start). Returns the previous state.
    static bool SetEnabled(bool on);
    static bool IsEnabled();

    // The name of the event file inside the data folder; a name that is not a
    // plain file name makes every write fail.
    static void SetFileName(std::string name);
    static std::string FileName();

    // Adds a listener that receives every event after the sink; the returned id
    // removes it again. Once Unsubscribe returns, the listener is not called
    // any more.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

private:
    static void Send(AnalyticsEvent::Kind kind, std::string_view name, AnalyticsParameters&& parameters);
    static void Write(const AnalyticsEvent& event);
    static void Notify(const AnalyticsEvent& event);
};

}  // namespace gs
