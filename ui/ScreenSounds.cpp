/*
 * Forwards each sound request to callbacks kept in one function-local store, so requests are
 * silent before Install and after Uninstall.
 */
#include "ui/ScreenSounds.h"

#include <utility>

namespace gs {

ScreenSounds::Hooks& ScreenSounds::Installed() {
    static Hooks hooks;
    return hooks;
}

void ScreenSounds::Install(Hooks hooks) {
    Installed() = std::move(hooks);
}

void ScreenSounds::Uninstall() {
    Installed() = {};
}

void ScreenSounds::Play(Sound sound, float volume) {
    if (const auto& play = Installed().play) play(sound, volume);
}

void ScreenSounds::PlayClip(const Clip& clip, Sound fallback, float volume) {
    if (!clip) {
        // Uses the other callback, so the fallback can sound even when playClip is not installed.
        Play(fallback, volume);
        return;
    }
    if (const auto& play = Installed().playClip) play(clip, volume);
}

}  // namespace gs
