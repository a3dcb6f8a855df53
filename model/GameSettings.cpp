#include "model/GameSettings.h"

#include <atomic>

namespace gs {

namespace {
Settings& BuiltIn() {
    static Settings settings;
    return settings;
}
std::atomic<Settings*> installed{nullptr};
}  // namespace

Settings& GameSettings::Get() {
    Settings* settings = installed.load(std::memory_order_acquire);
    return settings ? *settings : BuiltIn();
}

void GameSettings::Use(Settings* settings) {
    installed.store(settings, std::memory_order_release);
}

}  // namespace gs
