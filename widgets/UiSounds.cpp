/*
 * Keeps one shared set of callbacks; each play method picks its member and hands it to Run.
 */
#include "widgets/UiSounds.h"

#include <utility>

namespace gs {

UiSounds::Hooks& UiSounds::Installed() {
    static Hooks hooks;
    return hooks;
}

void UiSounds::Install(Hooks hooks) {
    Installed() = std::move(hooks);
}

void UiSounds::Uninstall() {
    Installed() = Hooks{};
}

void UiSounds::Run(const std::function<void()>& hook) {
    // Calling an empty std::function throws std::bad_function_call, so this test is what makes a
    // missing sound silent.
    if (hook) hook();
}

void UiSounds::PlayUiClick() {
    Run(Installed().click);
}

void UiSounds::PlayUiBack() {
    Run(Installed().back);
}

void UiSounds::PlayUiSwoosh() {
    Run(Installed().swoosh);
}

void UiSounds::PlayUiOpenMenu() {
    Run(Installed().openMenu);
}

void UiSounds::PlayUiSwitch() {
    Run(Installed().uiSwitch);
}

}  // namespace gs
