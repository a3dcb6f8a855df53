#include "model/GameManager.h"

#include <algorithm>
#include <thread>

#include "platform/core/Log.h"

namespace gs {

namespace {
CommonGameData* common = nullptr;
ClassicGameData* classic = nullptr;
ClassicStats* stats = nullptr;
int processorCount = 0;
std::function<void()> mainMenuLoader;
GameManager::Switches current;
std::atomic<int> checkpointTouch{static_cast<int>(GameManager::CheckpointTouch::REGISTER)};
}  // namespace

CommonGameData* GameManager::commonGameData() {
    return common;
}
void GameManager::SetCommonGameData(CommonGameData* data) {
    common = data;
}
ClassicGameData* GameManager::classicGameData() {
    return classic;
}
void GameManager::SetClassicGameData(ClassicGameData* data) {
    classic = data;
}
ClassicStats* GameManager::classicStats() {
    return stats;
}
void GameManager::SetClassicStats(ClassicStats* record) {
    stats = record;
}

int GameManager::cpuCores() {
    if (processorCount > 0) return processorCount;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
void GameManager::SetCpuCores(int count) {
    processorCount = count;
}

void GameManager::LoadMainMenu() {
    if (!mainMenuLoader) {
        Log::Info("GameManager: no main menu to load");
        return;
    }
    mainMenuLoader();
}
void GameManager::SetMainMenuLoader(std::function<void()> loader) {
    mainMenuLoader = std::move(loader);
}

GameManager::Switches GameManager::switches() {
    return current;
}

void GameManager::SetSwitches(const Switches& switches) {
    current = switches;
    checkpointTouch.store(static_cast<int>(switches.checkpointTouch), std::memory_order_release);
}

bool GameManager::IsCheckpointTouchDoneAfterRegister() {
    return checkpointTouch.load(std::memory_order_acquire) == static_cast<int>(CheckpointTouch::REGISTER);
}

bool GameManager::IsDevelopmentRelease() {
    return current.releaseType == ReleaseType::DEVELOPMENT;
}
bool GameManager::IsInAutoplayTestMode() {
    return current.autoplayTestMode;
}
bool GameManager::OnePlayerGameInDevRelease() {
    return current.onePlayerGameInDevRelease;
}

}  // namespace gs
