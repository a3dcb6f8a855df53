#pragma once

#include <optional>

namespace gs {

// The screen the game draws on: its size in pixels, its dots per inch and
// the time-out after which the system may dim it or start the screen saver.
// The window reports the size and the DPI the display gives; a display that
// gives no DPI, or 0 or less, counts as 96 DPI, so distances scaled by the DPI
// never become 0 or infinite. Main thread only.
class Screen {
public:
    // The DPI used when the display reports none that makes sense.
    static constexpr float fallbackDpi = 96.0f;
    // Sleep time-outs: never dim the screen, or follow the system's setting.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // Dots per inch of the screen (never 0 or less).
    static float dpi();
    // What the display reported (none when it reported nothing).
    static void SetReportedDpi(std::optional<float> dpi);
    // A reported DPI made usable: none, NaN, infinite, 0 or negative give 96.
    static float UsableDpi(std::optional<float> reported);

    // Size of the screen image in pixels (0 before a window reports it).
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // The sleep time-out: NeverSleep keeps the screen awake (no screen saver),
    // SystemSetting gives it back to the system.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace gs
