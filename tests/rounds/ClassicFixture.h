/*
 * Sets up classic games for tests and turns their state into text that can be compared. An
 * environment points the global game records and data folder at its own members, and a scene
 * created during its lifetime builds the course and a manager whose saves can be observed. Tests
 * then advance the scene frame by frame until a condition holds. The text helpers only read a
 * manager, so they can be called between frames, for instance before a save and after a reload.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/AiPlanners.h"
#include "layouts/Layouts.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "rounds/ClassicPlayManager.h"
#include "tests/rounds/RoundFixture.h"
#include "view/BoardSceneConstruction.h"
#include "view/BoardTemplates.h"
#include "view/ConfigurationManager.h"
#include "view/PrefabManager.h"

namespace gs::test {

// A classic manager that reports every save it makes.
class ObservedClassic : public ClassicPlayManager {
public:
    // The base class saves first, so the callback can look at the result of the save. Without a
    // callback the manager behaves like its base.
    void SaveGameData(bool playerTimerIsRunning, bool erase) override {
        ClassicPlayManager::SaveGameData(playerTimerIsRunning, erase);
        if (onSave) onSave(playerTimerIsRunning, erase);
    }
    std::function<void(bool, bool)> onSave;
};

// The settings, switches, records, planners and data folder a classic game
// needs, for the whole test; restored afterwards.
class ClassicEnvironment {
public:
    // The snapshots are taken in the initialiser list, before the body changes any setting or
    // switch. Construct this inside a running test, because the folder name needs the current
    // test's name.
    ClassicEnvironment() : savedSettings(Snapshot()), savedSwitches(GameManager::switches()) {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("gs-classic-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetPath(folder);
        InstallAiPlanners();
        Settings& settings = GameManager::settings();
        settings.animationSpeed = Settings::AnimationSpeed::OFF;
        settings.useAiThreads = false;
        settings.cloudBased = false;
        GameManager::Switches switches = savedSwitches;
        switches.autoplayTestMode = true;
        GameManager::SetSwitches(switches);
        // GameManager receives the addresses of this object's members, so the object must stay in
        // place until its destructor clears them.
        GameManager::SetCommonGameData(&common);
        GameManager::SetClassicGameData(&game);
        GameManager::SetClassicStats(&stats);
        analyticsId = Analytics::Subscribe([this](const AnalyticsEvent& event) { events.push_back(event); });
    }
    ~ClassicEnvironment() {
        // The subscription's callback captures `this`, so it must end before `events` is
        // destroyed.
        Analytics::Unsubscribe(analyticsId);
        GameManager::SetCommonGameData(nullptr);
        GameManager::SetClassicGameData(nullptr);
        GameManager::SetClassicStats(nullptr);
        GameManager::SetSwitches(savedSwitches);
        Settings& settings = GameManager::settings();
        settings.animationSpeed = savedSettings.animationSpeed;
        settings.useAiThreads = savedSettings.useAiThreads;
        settings.cloudBased = savedSettings.cloudBased;
        // The constructor leaves the start life and the hand size alone; they are restored because
        // a test may change them.
        settings.startLife = savedSettings.startLife;
        settings.maxHandSize = savedSettings.maxHandSize;
        // The path is reset before the folder is deleted, so the data folder never refers to a
        // directory that is gone.
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }

    // A new game on the layout: `humans` main players, then `computers` computer players.
    void NewGame(const std::string& layoutName, int humans, int computers) {
        common = CommonGameData{"Classic", layoutName, humans + computers, false, 30, 10};
        // Assigning into the existing member keeps the address that GameManager was given valid
        // for the new game.
        game = ClassicGameData();
        game.commonGameData = common;
        game.playerDataDict.emplace();
        // The index runs on across both kinds of player: one human and two computers give h0, a1
        // and a2, in teams 0, 1 and 0 by `i % 2`. The shifted colour differs for each, for example
        // 0xFF003050 for index 0 and 0xFF0060A0 for index 1.
        for (int i = 0; i < humans + computers; ++i) {
            const bool human = i < humans;
            const std::string uid = (human ? "h" : "a") + std::to_string(i);
            ClassicGameData::PlayerData entry((human ? "Human " : "Bot ") + std::to_string(i), uid, i % 2, i,
                                              human ? Player::Type::MAIN : Player::Type::AI,
                                              0xFF000000u | (0x3050u << i));
            game.playerDataDict->try_emplace(uid, entry);
        }
    }

    bool FileExists(const std::string& name) const { return std::filesystem::exists(folder / name); }
    // An empty name counts all events of the kind.
    int Count(AnalyticsEvent::Kind kind, const std::string& name = {}) const {
        int count = 0;
        for (const AnalyticsEvent& event : events)
            if (event.kind == kind && (name.empty() || event.name == name)) ++count;
        return count;
    }

    CommonGameData common;
    ClassicGameData game;
    ClassicStats stats;
    std::vector<AnalyticsEvent> events;
    std::filesystem::path folder;

private:
    struct Saved {
        Settings::AnimationSpeed animationSpeed;
        bool useAiThreads, cloudBased;
        int startLife, maxHandSize;
    };
    static Saved Snapshot() {
        const Settings& s = GameManager::settings();
        return {s.animationSpeed, s.useAiThreads, s.cloudBased, s.startLife, s.maxHandSize};
    }
    Saved savedSettings;
    GameManager::Switches savedSwitches;
    int analyticsId = 0;
};

// One play scene on a manual clock: the board templates, the course's 3D
// board, and a classic manager that has woken.
class ClassicScene {
public:
    // A sixteenth is exact in binary floating point, so adding up frames brings no rounding drift:
    // 16 frames make exactly one second.
    static constexpr float FRAME = 1.0f / 16.0f;

    // The templates are registered before the board graphics are built, and the manager is added
    // last, so the closing step wakes it in a finished scene. A name without a layout leaves
    // `layout` null and the scene without a course; the constructor does not report it.
    explicit ClassicScene(const std::string& layoutName) {
        BoardTemplates::Register(runtime);
        SceneObject& registries = runtime.CreateObject("Registries");
        registries.AddComponent<ConfigurationManager>();
        registries.AddComponent<PrefabManager>();
        layout = CreateLayout(layoutName);
        if (layout) BoardSceneConstruction::ConfigureBoardGraphics(*layout, false, false);
        manager = &runtime.CreateObject("PlayManager").AddComponent<ObservedClassic>();
        runtime.Step();
    }

    // Runs frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 200000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default limit of 200000 frames is 12500 seconds on the manual clock.
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            runtime.Step();
        }
        // The last step may have been the one that met the condition, so it is tested once more.
        return done();
    }

    // Members are destroyed in reverse order, so the runtime and its objects go while the manual
    // clock is still installed. Keep the clock, its scope and the runtime in this sequence.
    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    std::unique_ptr<BoardConfig> layout;
    // The runtime owns the component; this pointer is valid only as long as the manager object
    // exists there.
    ObservedClassic* manager = nullptr;
};

// The whole content of a file, or empty.
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened also gives an
    // empty string, so a missing file and an empty one look alike here.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every card of each player's deck that lies in no pile is held in one of the
// player's lists, and no held card lies in a pile; empty when that holds.
inline std::string DeckFaults(const PlayManager& manager) {
    std::string faults;
    for (const auto& [uid, player] : manager.players) {
        std::set<const Instruction*> held;
        // Empty places and cards from another deck are skipped, since this player's piles say
        // nothing about them.
        for (const std::vector<Instruction*>* list : {&player->cards, &player->cardsInRegister,
                                                      &player->cardsInLockedRegister, &player->cardsInCache})
            for (const Instruction* card : *list)
                if (card && card->deck == player->deck.get()) {
                    held.insert(card);
                    if (player->deck->IsInPile(*card))
                        faults += uid + " holds card " + std::to_string(card->id) + " that is in a pile\n";
                }
        // The second pass goes the other way: a card the deck counts as out must have turned up in
        // one of the four lists, otherwise it is lost.
        for (const Instruction* card : player->deck->CardsOut())
            if (!held.count(card)) faults += uid + " lost card " + std::to_string(card->id) + "\n";
    }
    return faults;
}

// The state a save must bring back: round, players with their cards and
// equipment, robots with pose, life, progress and holster, the board's choices.
inline std::string GameState(const PlayManager& manager) {
    auto ids = [](const std::vector<Instruction*>& cards) {
        std::string text;
        // An empty place is written as -9 instead of being left out, so a card that moves from
        // register 1 to register 2 changes the text.
        for (const Instruction* card : cards) text += " " + std::to_string(card ? card->id : -9);
        return text;
    };
    auto items = [](const PlayerHolster& holster) {
        std::string text;
        for (int i = 0; i < holster.Count(); ++i) text += " " + holster[i].name;
        return text + " shields " + std::to_string(holster.TakeShieldPoints());
    };
    std::string text = "round " + std::to_string(manager.round) + "\n";
    for (const auto& [uid, player] : manager.players)
        text += uid + " hand" + ids(player->cards) + " | registers" + ids(player->cardsInRegister) +
                " | locked" + ids(player->cardsInLockedRegister) + " | cache" + ids(player->cardsInCache) +
                " | holster" + items(player->holster) + "\n";
    for (const Player* player : manager.playingPlayers) text += "playing " + player->uid + "\n";
    for (const Player* player : manager.finishedPlayers) text += "finished " + player->uid + "\n";
    // The manager must have a board by now; there is no check for null.
    const Board& board = *manager.mainBoard;
    text += RobotStates(board);
    for (const Pawn* pawn : board.allPawns()) {
        text += pawn->uid + " home " + pawn->homePosition.ToString() + " destroyed " +
                std::to_string(pawn->destroyedIndex) + " down " + std::to_string(pawn->isPoweredDown) +
                " holster" + items(pawn->holster) + " shops " + std::to_string(pawn->visitedShops.size()) +
                " damage " + std::to_string(pawn->damageTaken) + "/" + std::to_string(pawn->damageGiven) +
                "\n";
        // The pawn's own position is not enough: the board's map must hold this very pawn on that
        // tile. A robot whose tile is empty or taken by another is written as off the map.
        text += std::string(board.HasPawn(pawn->position) && board.GetPawn(pawn->position) == pawn
                                ? " on map\n"
                                : " off map\n");
    }
    for (const CheckpointTile* checkpoint : board.checkPoints())
        text += "checkpoint " + checkpoint->position.ToString() + "\n";
    if (board.antennaTile()) text += "antenna " + board.antennaTile()->position.ToString() + "\n";
    for (const auto& boost : board.boostAddOns())
        text += "boost " + boost->position.ToString() + " " + std::to_string(boost->speed) + " " +
                boost->ownerUid + "\n";
    return text;
}

}  // namespace gs::test
