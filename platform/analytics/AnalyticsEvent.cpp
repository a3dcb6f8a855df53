/*
 * Gives each event kind the fixed word used in the log and the event file.
 */
#include "platform/analytics/AnalyticsEvent.h"

namespace gs {

const char* AnalyticsEvent::KindName(Kind kind) {
    switch (kind) {
        case Kind::CUSTOM:
            return "custom";
        case Kind::LEVEL_START:
            return "levelStart";
        case Kind::LEVEL_COMPLETE:
            return "levelComplete";
        case Kind::LEVEL_FAIL:
            return "levelFail";
        case Kind::SCREEN_VISIT:
            return "screenVisit";
        case Kind::TUTORIAL_START:
            return "tutorialStart";
    }
    // Reached only by a value outside the enumerators.
    return "custom";
}

}  // namespace gs
