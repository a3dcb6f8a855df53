#include "model/GameManager.h"

namespace gs {

namespace {
CommonGameData* common = nullptr;
ClassicGameData* classic = nullptr;
GameManager::Switches current;
std::atomic<int> checkpointTouch{static_cast<int>(GameManager::CheckpointTouch::REGISTER)};
}  // namespace

CommonGameData* GameManager::commonGameData() { return common; }
void GameManager::SetCommonGameData(CommonGameData* data) { common = data; }
ClassicGameData* GameManager::classicGameData() { return classic; }
void GameManager::SetClassicGameData(ClassicGameData* data) { classic = data; }

GameManager::Switches GameManager::switches() { return current; }

void GameManager::SetSwitches(const Switches& switches) {
    current = switches;
    checkpointTouch.store(static_cast<int>(switches.checkpointTouch), std::memory_order_release);
}

bool GameManager::IsCheckpointTouchDoneAfterRegister() {
    return checkpointTouch.load(std::memory_order_acquire) == static_cast<int>(CheckpointTouch::REGISTER);
}

bool GameManager::IsDevelopmentRelease() { return current.releaseType == ReleaseType::DEVELOPMENT; }
bool GameManager::IsInAutoplayTestMode() { return current.autoplayTestMode; }
bool GameManager::OnePlayerGameInDevRelease() { return current.onePlayerGameInDevRelease; }

}  // namespace gs
