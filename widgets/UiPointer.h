#pragma once

#include <functional>

namespace gs {

// What the widgets ask of the pointer input service, which lives above the
// widget layer and installs its query at start-up: whether the pointer has
// moved beyond the drag threshold since it last went down. The service keeps
// the flag of a press until the click of its release has been handled. With
// no query installed the pointer counts as not moved, so every click is a tap.
class UiPointer {
public:
    // Replaces the installed query (an empty one removes it).
    static void Install(std::function<bool()> hasMovedSinceLastPointerDown);
    // The installed query's answer; false without one.
    static bool HasMovedSinceLastPointerDown();

private:
    static std::function<bool()>& Installed();
};

}  // namespace gs
