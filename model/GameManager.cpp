/*
 * Keeps the application-wide pointers, flags and switches in variables private to this unit and
 * hands them out through static accessors. Load and launch requests are forwarded to the installed
 * Host; without one they are logged, except that the main menu can still go through a loader hook.
 * The setters store bare pointers, so whoever installs a record must keep it alive until it is
 * replaced or cleared with null. SetSwitches also copies the checkpoint rule into an atomic, the
 * one value here meant for reading from worker threads.
 */
#include "model/GameManager.h"

#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/Screen.h"

namespace gs {

namespace {
// Nothing here is owned or deleted. The pointers start null, so a getter gives null until its
// setter has run.
GameManager::Host* host = nullptr;
CommonGameData* common = nullptr;
ClassicGameData* classic = nullptr;
ClassicStats* stats = nullptr;
PuzzleStats* oldPuzzleStats = nullptr;
PuzzleStats2* puzzles = nullptr;
PuzzleGameData* puzzleData = nullptr;
TutorialGameData* tutorialData = nullptr;
ApplicationData* versions = nullptr;
bool firstRun = false;
float loadProgress = 0.0f;
// 0 stands for "not replaced" and makes cpuCores ask the platform.
int processorCount = 0;
std::function<void()> mainMenuLoader;
GameManager::Switches current;
// Duplicates the field in `current` so that worker threads need not touch that unsynchronised
// struct. Its starting value equals the Switches default, so the two agree before the first
// SetSwitches.
std::atomic<int> checkpointTouch{static_cast<int>(GameManager::CheckpointTouch::REGISTER)};
}  // namespace

GameManager::Host* GameManager::instance() {
    return host;
}
// Does not delete the host installed before. Passing null brings back the paths that work without
// a host, so a host should be uninstalled before it is destroyed.
void GameManager::SetInstance(Host* installed) {
    host = installed;
}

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
PuzzleStats2* GameManager::puzzleStats2() {
    return puzzles;
}
void GameManager::SetPuzzleStats2(PuzzleStats2* record) {
    puzzles = record;
}
PuzzleStats* GameManager::puzzleStats() {
    return oldPuzzleStats;
}
void GameManager::SetPuzzleStats(PuzzleStats* record) {
    oldPuzzleStats = record;
}
PuzzleGameData* GameManager::puzzleGameData() {
    return puzzleData;
}
void GameManager::SetPuzzleGameData(PuzzleGameData* data) {
    puzzleData = data;
}
TutorialGameData* GameManager::tutorialGameData() {
    return tutorialData;
}
void GameManager::SetTutorialGameData(TutorialGameData* data) {
    tutorialData = data;
}
ApplicationData* GameManager::applicationData() {
    return versions;
}
void GameManager::SetApplicationData(ApplicationData* data) {
    versions = data;
}
bool GameManager::firstRunEver() {
    return firstRun;
}
void GameManager::SetFirstRunEver(bool first) {
    firstRun = first;
}
float GameManager::asyncLoadProgress() {
    return loadProgress;
}
void GameManager::SetAsyncLoadProgress(float progress) {
    loadProgress = progress;
}

// A replacement counts when it is positive: after SetCpuCores(4) this gives 4, while
// SetCpuCores(0) or a negative count returns to the machine's number.
int GameManager::cpuCores() {
    if (processorCount > 0) return processorCount;
    return Application::ProcessorCount();
}
void GameManager::SetCpuCores(int count) {
    processorCount = count;
}

// The host takes precedence over the hook, even when its own load comes back null. The hook
// returns nothing to track, so a null result does not prove that no menu was loaded.
std::shared_ptr<SceneLoad> GameManager::LoadMainMenu() {
    if (host) return host->LoadMainMenu();
    if (!mainMenuLoader) {
        Log::Info("GameManager: no main menu to load");
        return nullptr;
    }
    mainMenuLoader();
    return nullptr;
}
// An empty function removes the hook, after which a call without a host just logs.
void GameManager::SetMainMenuLoader(std::function<void()> loader) {
    mainMenuLoader = std::move(loader);
}

// Without a host the record pointers stay as they are; they are not reset to null.
void GameManager::LoadData() {
    if (host)
        host->LoadData();
    else
        Log::Info("GameManager: no application to load the data");
}

void GameManager::LoadClassic() {
    if (host)
        host->LoadClassic();
    else
        Log::Info("GameManager: no application to launch a classic game");
}

void GameManager::LoadPuzzle() {
    if (host)
        host->LoadPuzzle();
    else
        Log::Info("GameManager: no application to launch a puzzle");
}

void GameManager::LoadTutorial() {
    if (host)
        host->LoadTutorial();
    else
        Log::Info("GameManager: no application to launch the tutorial");
}

// Gives a copy, so editing the result changes nothing until it is passed to SetSwitches.
GameManager::Switches GameManager::switches() {
    return current;
}

// Replaces the whole set rather than merging. To change one switch, take the copy from switches(),
// edit it and pass it back; a freshly built Switches would reset the others to their defaults.
void GameManager::SetSwitches(const Switches& switches) {
    current = switches;
    // The atomic must be updated together with `current`, or rule checks would go on using the old
    // checkpoint setting. The release store pairs with the acquire load in
    // IsCheckpointTouchDoneAfterRegister.
    checkpointTouch.store(static_cast<int>(switches.checkpointTouch), std::memory_order_release);
}

// Reads the atomic instead of `current`, which is what lets worker threads call it.
bool GameManager::IsCheckpointTouchDoneAfterRegister() {
    return checkpointTouch.load(std::memory_order_acquire) == static_cast<int>(CheckpointTouch::REGISTER);
}

// This and the following switch getters read `current` without synchronisation, so they belong on
// the main thread.
bool GameManager::IsDevelopmentRelease() {
    return current.releaseType == ReleaseType::DEVELOPMENT;
}
bool GameManager::IsInAutoplayTestMode() {
    return current.autoplayTestMode;
}
bool GameManager::OnePlayerGameInDevRelease() {
    return current.onePlayerGameInDevRelease;
}
bool GameManager::IsMainMenuMiniGameActivated() {
    return current.enableMainMenuMiniGame;
}
bool GameManager::AlwaysDisplayAllChanges() {
    return current.displayChangelog;
}
bool GameManager::CloudWithAi() {
    return current.cloudWithAi;
}
float GameManager::GetBeltSpeed() {
    return current.beltSpeed;
}

float GameManager::ScaleDPI() {
    // SetSwitches stores a reference DPI unchecked, so the fallback is needed here as well as in
    // SetReferenceDpi; it also keeps the division away from zero. A 180 DPI screen against the
    // default 360 gives 0.5.
    const int reference = current.referenceDPI > 0 ? current.referenceDPI : Switches().referenceDPI;
    return Screen::dpi() / static_cast<float>(reference);
}

void GameManager::SetScreenDpi(float dpi) {
    Screen::SetReportedDpi(dpi);
}

// The value lives in the switches, so a later SetSwitches overwrites it. 1 is the lowest value
// kept; 0 becomes 360.
void GameManager::SetReferenceDpi(int dpi) {
    current.referenceDPI = dpi >= 1 ? dpi : Switches().referenceDPI;
}

// A level is addressed by its position in the names list, so the name is first turned into an
// index. The comparison is exact, and the first match ends the search.
void GameManager::SetQualitySetting(const std::string& settingName) {
    const std::vector<std::string>& names = QualitySettings::names();
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index] != settingName) continue;
        QualitySettings::SetQualityLevel(static_cast<int>(index), true);
        Log::Info("GameManager: Quality settings set to " + settingName +
                  " with index = " + std::to_string(index));
        return;
    }
}

}  // namespace gs
