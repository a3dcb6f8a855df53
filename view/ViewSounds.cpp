/*
 * Forwards sound requests to one shared set of callbacks and drops a request whose callback is
 * empty. Install replaces the whole set, so callbacks left empty in the new one fall silent.
 */
#include "view/ViewSounds.h"

#include <utility>

namespace gs {

// The local static is built on first use, so the set exists however early a caller asks for it.
ViewSounds::Hooks& ViewSounds::Installed() {
    static Hooks hooks;
    return hooks;
}

void ViewSounds::Install(Hooks hooks) {
    Installed() = std::move(hooks);
}

void ViewSounds::Uninstall() {
    Installed() = Hooks{};
}

void ViewSounds::PlayOneShot(SceneObject& object, Effect effect, float volume) {
    if (const auto& hook = Installed().playOneShot) hook(object, effect, volume);
}

void ViewSounds::PlayLoop(SceneObject& object, Effect effect) {
    if (const auto& hook = Installed().playLoop) hook(object, effect);
}

void ViewSounds::Stop(SceneObject& object) {
    if (const auto& hook = Installed().stop) hook(object);
}

void ViewSounds::PlayRepeatedly(SceneObject& object, Effect effect, const std::string& key, float pauseTime,
                                float volume) {
    if (const auto& hook = Installed().playRepeatedly) hook(object, effect, key, pauseTime, volume);
}

void ViewSounds::StopRepeated(const std::string& key) {
    if (const auto& hook = Installed().stopRepeated) hook(key);
}

ViewSounds::ScopedRepeat::ScopedRepeat(SceneObject& object, Effect effect, std::string key, float pauseTime,
                                       float volume)
    : key(std::move(key)) {
    // The parameter of the same name has been moved from by now, so this-> is needed to reach the
    // stored key.
    PlayRepeatedly(object, effect, this->key, pauseTime, volume);
}

ViewSounds::ScopedRepeat::~ScopedRepeat() {
    StopRepeated(key);
}

}  // namespace gs
