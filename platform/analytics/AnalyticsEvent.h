#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics/AnalyticsParameters.h"

namespace gs {

// One event handed to the analytics service: a custom event with its own name,
// or a standard event whose name is the level, screen or tutorial it concerns.
struct AnalyticsEvent {
    enum class Kind { CUSTOM, LEVEL_START, LEVEL_COMPLETE, LEVEL_FAIL, SCREEN_VISIT, TUTORIAL_START };

    Kind kind = Kind::CUSTOM;
    // The custom event's name, the level's name, the screen's name or the
    // tutorial's id.
    std::string name;
    AnalyticsParameters parameters;
    // When it was sent, in UTC ticks.
    int64_t ticks = 0;

    // The kind as the event file writes it: "custom", "levelStart",
    // "levelComplete", "levelFail", "screenVisit", "tutorialStart".
    static const char* KindName(Kind kind);

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace gs
