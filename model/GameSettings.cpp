#include "model/GameSettings.h"

#include <atomic>

namespace gs {

namespace {
Settings& BuiltIn() {
    static Settings settings;
    return settings;
}
std::atomic<Settings*> installed{nullptr};
// The share of the installed record when it is a shared one (main thread only).
std::shared_ptr<Settings>& SharedOwner() {
    static std::shared_ptr<Settings> owner;
    return owner;
}
}  // namespace

Settings& GameSettings::Get() {
    Settings* settings = installed.load(std::memory_order_acquire);
    return settings ? *settings : BuiltIn();
}

void GameSettings::Use(Settings* settings) {
    installed.store(settings, std::memory_order_release);
    SharedOwner().reset();
}

void GameSettings::Use(std::shared_ptr<Settings> settings) {
    installed.store(settings.get(), std::memory_order_release);
    SharedOwner() = std::move(settings);
}

std::shared_ptr<Settings> GameSettings::Owner() {
    return SharedOwner();
}

}  // namespace gs
