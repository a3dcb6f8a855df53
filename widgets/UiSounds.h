#pragma once

#include <functional>

namespace gs {

// The interface sounds that widgets play, reached through callbacks that the
// sound service installs at start-up (it lives above the widget layer). With
// a callback missing, that sound is silent.
class UiSounds {
public:
    struct Hooks {
        std::function<void()> click;
        std::function<void()> back;
        std::function<void()> swoosh;
        std::function<void()> openMenu;
        std::function<void()> uiSwitch;
    };

    // Replaces the installed callbacks.
    static void Install(Hooks hooks);
    // Removes every callback.
    static void Uninstall();

    // Each plays its own interface sound once, through its callback.
    static void PlayUiClick();
    static void PlayUiBack();
    static void PlayUiSwoosh();
    static void PlayUiOpenMenu();
    static void PlayUiSwitch();

private:
    static Hooks& Installed();
    static void Run(const std::function<void()>& hook);
};

}  // namespace gs
