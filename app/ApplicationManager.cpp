#include "app/ApplicationManager.h"

#include <array>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "app/PlayManagerLoader.h"
#include "app/PlaySceneBuilder.h"
#include "guided/PuzzleScene.h"
#include "model/ApplicationData.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/GameScope.h"
#include "model/GameSettings.h"
#include "model/PuzzleGameData.h"
#include "model/PuzzleStats.h"
#include "model/PuzzleStats2.h"
#include "model/TutorialGameData.h"
#include "online/MultiplayerManager.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/render/GraphicsContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/PlayManager.h"
#include "view/BoardScenes.h"

namespace gs {

namespace {

// Floats as the logs show them: the shortest text that reads back the same value.
std::string FloatText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Where an old puzzle level number went in the two collections of today.
struct NewLevel {
    int collection;
    int level;
};
std::optional<NewLevel> ConvertedLevel(int oldNumber) {
    if (oldNumber >= 1 && oldNumber <= 12) return NewLevel{0, oldNumber};
    static constexpr std::array<std::pair<int, NewLevel>, 12> moved = {{{13, {1, 1}},
                                                                        {14, {1, 2}},
                                                                        {15, {0, 13}},
                                                                        {16, {0, 14}},
                                                                        {17, {0, 15}},
                                                                        {18, {1, 3}},
                                                                        {19, {1, 4}},
                                                                        {20, {1, 5}},
                                                                        {21, {0, 16}},
                                                                        {22, {0, 17}},
                                                                        {23, {1, 6}},
                                                                        {24, {1, 7}}}};
    for (const auto& [number, level] : moved)
        if (number == oldNumber) return level;
    return std::nullopt;
}

// Puts `value` into the record held in `slot`, keeping the record's address:
// a game's scope and the access point may hold it.
template <class T>
void Replace(std::unique_ptr<T>& slot, T value) {
    if (slot)
        *slot = std::move(value);
    else
        slot = std::make_unique<T>(std::move(value));
}

}  // namespace

ApplicationManager* ApplicationManager::instance = nullptr;

ApplicationManager::ApplicationManager() = default;

ApplicationManager::~ApplicationManager() {
    // The game's scope gives back the settings and records in use before it.
    gameScope.reset();
    // Nothing may read the records once they are gone.
    if (GameManager::instance() == this) {
        GameManager::SetInstance(nullptr);
        GameSettings::Use(nullptr);
        GameManager::SetApplicationData(nullptr);
        GameManager::SetClassicGameData(nullptr);
        GameManager::SetClassicStats(nullptr);
        GameManager::SetPuzzleStats(nullptr);
        GameManager::SetPuzzleStats2(nullptr);
        GameManager::SetPuzzleGameData(nullptr);
        GameManager::SetTutorialGameData(nullptr);
        GameManager::SetCommonGameData(nullptr);
    }
    if (instance == this) instance = nullptr;
}

void ApplicationManager::Awake() {
    // 1. The game-wide settings.
    ownSettings = std::make_unique<Settings>();
    GameSettings::Use(ownSettings.get());
    GameManager::SetSwitches(switches);
    // 2. Who we are.
    Log::Info("GameManager: " + Application::identifier() + " " + Application::version());
    // 3. The one game manager, kept across scene loads.
    instance = this;
    GameManager::SetInstance(this);
    Runtime().KeepAcrossLoads(Object());
    // 4. The screen.
    Log::Info("GameManager: screen DPI = " + FloatText(Screen::dpi()) +
              " and scale DPI = " + FloatText(GameManager::ScaleDPI()));
    // 5. The versions that have run; none at all is the first run ever (saved by the changelog).
    std::optional<ApplicationData> loaded = ApplicationData().Load();
    GameManager::SetFirstRunEver(!loaded);
    ownApplicationData = std::make_unique<ApplicationData>(loaded ? std::move(*loaded) : ApplicationData());
    GameManager::SetApplicationData(ownApplicationData.get());
}

void ApplicationManager::Start() {
    LoadData();
    ownTutorialGameData = std::make_unique<TutorialGameData>();
    ownPuzzleGameData = std::make_unique<PuzzleGameData>();
    GameManager::SetTutorialGameData(ownTutorialGameData.get());
    GameManager::SetPuzzleGameData(ownPuzzleGameData.get());
    if (firstGame && (firstGame->mode == GameLaunch::PUZZLE || firstGame->mode == GameLaunch::TUTORIAL)) {
        // The launcher's puzzle level or tutorial chapter, as the menu launches them.
        Log::Info("GameManager: starting the " + firstGame->mode + " " + firstGame->course);
        if (firstGame->switches.animationSpeed)
            ownSettings->animationSpeed = *firstGame->switches.animationSpeed;
        ownSettings->cloudBased = false;
        if (firstGame->mode == GameLaunch::PUZZLE) {
            *ownPuzzleGameData = firstGame->PuzzleRecord();
            GameManager::LoadPuzzle();
        } else {
            *ownTutorialGameData = firstGame->TutorialRecord();
            GameManager::LoadTutorial();
        }
    } else if (firstGame) {
        // The launcher's game, filled in as the menu fills a new game in.
        Log::Info("GameManager: starting the game on " + firstGame->course + " with " +
                  std::to_string(firstGame->players.size()) + " players");
        if (firstGame->switches.animationSpeed)
            ownSettings->animationSpeed = *firstGame->switches.animationSpeed;
        ownSettings->cloudBased = false;
        ownSettings->maxHandSize = 9;
        FreshClassicGameData() = firstGame->NewClassicRecord();
        GameManager::LoadClassic();
    } else {
        LoadMainMenu();
    }
    // The frame rate follows the display: every second refresh.
    if (GraphicsContext* context = GraphicsContext::Current()) context->SetVSyncCount(2);
    const int cores = Application::ProcessorCount();
    Log::Info("GameManager: System has " + std::to_string(cores) + " number of cpus");
    GameManager::SetCpuCores(cores);
    ownSettings->useAiThreads = true;
    Log::Info("GameManager: data folder " + Application::persistentDataPath().string());
}

void ApplicationManager::OnDestroy() {
    // The lobbies this device created go with the application.
    if (MultiplayerManager* online = MultiplayerManager::instance.Get()) online->DeleteAllLobbies();
    if (instance == this) instance = nullptr;
}

void ApplicationManager::LoadData() {
    Log::Info("GameManager: Checking for data to load");
    std::optional<ClassicGameData> classic = ClassicGameData().Load();
    Replace(ownClassicGameData, classic ? std::move(*classic) : ClassicGameData());
    GameManager::SetClassicGameData(ownClassicGameData.get());

    std::optional<ClassicStats> stats = ClassicStats().Load();
    Replace(ownClassicStats, stats ? std::move(*stats) : ClassicStats());
    GameManager::SetClassicStats(ownClassicStats.get());

    std::optional<PuzzleStats> older = PuzzleStats().Load();
    ownPuzzleStats = older ? std::make_unique<PuzzleStats>(std::move(*older)) : nullptr;
    GameManager::SetPuzzleStats(ownPuzzleStats.get());

    std::optional<PuzzleStats2> puzzles = PuzzleStats2().Load();
    if (puzzles) {
        ownPuzzleStats2 = std::make_unique<PuzzleStats2>(std::move(*puzzles));
        GameManager::SetPuzzleStats2(ownPuzzleStats2.get());
        return;
    }
    // The older record, converted in memory; it is written with the next solved level.
    ownPuzzleStats2 = std::make_unique<PuzzleStats2>();
    if (ownPuzzleStats) {
        for (const PuzzleStats::LevelEntry& old : ownPuzzleStats->levelEntries) {
            const std::optional<NewLevel> level = ConvertedLevel(old.levelIndex);
            if (!level) continue;
            PuzzleStats2::LevelEntry entry;
            entry.levelName = "Level " + std::to_string(level->level);
            entry.collection = level->collection;
            entry.levelIndex = level->level;
            entry.levelVersion = 0;
            entry.stars = old.stars;
            ownPuzzleStats2->levelEntries.push_back(std::move(entry));
        }
    }
    GameManager::SetPuzzleStats2(ownPuzzleStats2.get());
}

ClassicGameData& ApplicationManager::FreshClassicGameData() {
    Replace(ownClassicGameData, ClassicGameData());
    GameManager::SetClassicGameData(ownClassicGameData.get());
    return *ownClassicGameData;
}

std::shared_ptr<SceneLoad> ApplicationManager::LoadMainMenu() {
    // A game left after its end counts, whichever screen leaves it.
    if (const PlayManager* game = gameIsRunning ? PlayManager::instance() : nullptr;
        game && game->gameIsFinished)
        ++gamesFinished;
    gameIsRunning = false;
    Screen::SetSleepTimeout(Screen::SystemSetting);
    std::shared_ptr<SceneLoad> load = Runtime().LoadSceneAsync(switches.mainMenuScene, LoadMode::SINGLE);
    if (load->Failed())
        Log::Error("GameManager: there is no main-menu scene called \"" + switches.mainMenuScene + "\"");
    StartRoutine(MainMenuProgress(load));
    if (gameScope) StartRoutine(EndGameScope(load));
    return load;
}

Routine ApplicationManager::EndGameScope(std::shared_ptr<SceneLoad> load) {
    // Play scenes without an interface scene end the game once the menu is in.
    while (!load->IsDone()) co_await NextFrame();
    EndGame();
}

void ApplicationManager::EndGame() {
    if (!gameIsRunning) gameScope.reset();
}

Routine ApplicationManager::MainMenuProgress(std::shared_ptr<SceneLoad> load) {
    GameManager::SetAsyncLoadProgress(0.0f);
    while (!load->IsDone()) {
        GameManager::SetAsyncLoadProgress(load->Progress());
        co_await NextFrame();
    }
    GameManager::SetAsyncLoadProgress(1.0f);
}

bool ApplicationManager::AcceptLaunch(CommonGameData* common, const char* mode) {
    if (gameIsRunning) {
        Log::Error("GameManager: Loading game allready in progress");
        return false;
    }
    if (!common) {
        Log::Error(std::string("GameManager: no record to launch a ") + mode + " game from");
        return false;
    }
    gameIsRunning = true;
    // The game's settings are a copy for its lifetime, online as the menu set
    // them up (for a classic game only), the records handed over.
    gameScope.reset();
    GameScope::Records records;
    records.common = common;
    records.classic = ownClassicGameData.get();
    records.stats = ownClassicStats.get();
    GameLaunch::Switches game;
    game.online = ownSettings->cloudBased && std::string(mode) == "classic";
    gameScope = std::make_unique<GameScope>(game, records);
    return true;
}

void ApplicationManager::LoadClassic() {
    if (!AcceptLaunch(ownClassicGameData ? &ownClassicGameData->commonGameData : nullptr, "classic")) return;
    StartRoutine(PlayScenes("Classic"));
}

void ApplicationManager::LoadTutorial() {
    if (!AcceptLaunch(ownTutorialGameData ? &ownTutorialGameData->commonGameData : nullptr, "tutorial"))
        return;
    StartRoutine(PlayScenes("Tutorial"));
}

void ApplicationManager::LoadPuzzle() {
    if (!AcceptLaunch(ownPuzzleGameData ? &ownPuzzleGameData->commonGameData : nullptr, "puzzle")) return;
    StartRoutine(PuzzleScenes());
}

void ApplicationManager::AbandonLaunch(const std::string& why) {
    Log::Error("GameManager: " + why);
    gameIsRunning = false;
    // No game was handed over, so no worker reads the game's settings.
    gameScope.reset();
}

Routine ApplicationManager::PlayScenes(std::string playManagerName) {
    bool loaded = false;
    const std::string sceneName = GameManager::commonGameData()->boardConfigName;
    co_await CommonScenes(sceneName, &loaded);
    if (!loaded) co_return;
    // No keep-alive runs during a game.
    if (MultiplayerManager* online = MultiplayerManager::instance.Get()) online->StopInit();
    PlayManagerLoader::LoadPlayManager(playManagerName);
    if (ownSettings->lowQualityGraphics) {
        for (SceneObject* smoke : Runtime().FindObjectsWithTag("BoardSmoke")) smoke->SetActive(false);
        for (SceneObject* mover : Runtime().FindObjectsWithTag("Mover")) mover->SetActive(false);
    }
}

Routine ApplicationManager::PuzzleScenes() {
    bool loaded = false;
    const std::string sceneName = PuzzleScene::NAME;
    co_await CommonScenes(sceneName, &loaded);
    if (!loaded) co_return;
    PlayManagerLoader::LoadPlayManager("Puzzle");
}

Routine ApplicationManager::CommonScenes(std::string sceneName, bool* loaded) {
    SceneRuntime& runtime = Runtime();
    // Refused before the menu goes, so that it stays usable.
    for (const std::string& name : {std::string(BoardScenes::SHARED_BOARD), sceneName}) {
        if (!runtime.HasScene(name)) {
            AbandonLaunch("cannot load the game, there is no scene called \"" + name + "\"");
            co_return;
        }
    }
    const std::function<void(float)> progress = [](float value) { GameManager::SetAsyncLoadProgress(value); };
    if (!co_await PlaySceneBuilder::LoadScenes(runtime, sceneName, progress)) {
        // The menu is gone already: go back to it.
        AbandonLaunch("cannot load the game, a play scene failed to build");
        LoadMainMenu();
        co_return;
    }
    *loaded = true;
}

}  // namespace gs
