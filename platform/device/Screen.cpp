/*
 * Holds the screen values last reported by the caller and passes the sleep choice on to SDL. The
 * raw DPI is stored and made usable on each read.
 */
#include "platform/device/Screen.h"

#include <cmath>

#include <SDL2/SDL.h>

namespace gs {

namespace {
std::optional<float> reportedDpi;
int screenWidth = 0;
int screenHeight = 0;
int timeout = Screen::SystemSetting;
}  // namespace

float Screen::UsableDpi(std::optional<float> reported) {
    // NaN needs the finite test, because comparing it with 0 is false and it would pass as a valid
    // DPI.
    if (!reported || !std::isfinite(*reported) || *reported <= 0.0f) return fallbackDpi;
    return *reported;
}

float Screen::dpi() {
    return UsableDpi(reportedDpi);
}

void Screen::SetReportedDpi(std::optional<float> dpi) {
    reportedDpi = dpi;
}

int Screen::width() {
    return screenWidth;
}

int Screen::height() {
    return screenHeight;
}

void Screen::SetSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

int Screen::sleepTimeout() {
    return timeout;
}

void Screen::SetSleepTimeout(int value) {
    timeout = value;
    // Without SDL video there is no screen saver to hold off; SDL then does nothing.
    if (value == NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace gs
