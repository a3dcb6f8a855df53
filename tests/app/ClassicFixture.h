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
#include "app/PlaySceneBuilder.h"
#include "layouts/Layouts.h"
#include "model/ClassicGameData.h"
#include "model/ClassicStats.h"
#include "model/CommonGameData.h"
#include "model/Equipment.h"
#include "model/GameLaunch.h"
#include "model/GameManager.h"
#include "model/GameScope.h"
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

namespace gs::test {

// A classic manager that reports every save it makes.
class ObservedClassic : public ClassicPlayManager {
public:
    void SaveGameData(bool playerTimerIsRunning, bool erase) override {
        ClassicPlayManager::SaveGameData(playerTimerIsRunning, erase);
        if (onSave) onSave(playerTimerIsRunning, erase);
    }
    std::function<void(bool, bool)> onSave;
};

// The records, settings, switches, planners and data folder a classic game
// needs, for the whole test: a game scope over the fixture's own records
// (animation off, the computer players on the main thread, the autoplay test
// mode), and the analytics events sent meanwhile.
class ClassicEnvironment {
public:
    ClassicEnvironment() : scope(Switches(), GameScope::Records{&common, &game, &stats}) {
        folder = std::filesystem::temp_directory_path() /
                 ("gs-classic-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetPath(folder);
        InstallAiPlanners();
        analyticsId = Analytics::Subscribe([this](const AnalyticsEvent& event) { events.push_back(event); });
    }
    ~ClassicEnvironment() {
        Analytics::Unsubscribe(analyticsId);
        DataFolder::ResetPath();
        std::filesystem::remove_all(folder);
    }

    // A new game on the layout: `humans` main players, then `computers` computer
    // players, none with equipment, and a player clock of 30 s to program and
    // 10 s per action that is off.
    void NewGame(const std::string& layoutName, int humans, int computers) {
        GameLaunch launch;
        launch.course = layoutName;
        launch.instructionSeconds = 30;
        launch.actionSeconds = 10;
        for (int i = 0; i < humans + computers; ++i) {
            const bool human = i < humans;
            GameLaunch::Seat seat;
            seat.name = (human ? "Human " : "Bot ") + std::to_string(i);
            seat.uid = (human ? "h" : "a") + std::to_string(i);
            seat.type = human ? Player::Type::MAIN : Player::Type::AI;
            seat.model = i % 2;
            seat.color = 0xFF000000u | (0x3050u << i);
            seat.equipment.clear();
            launch.players.push_back(seat);
        }
        game = launch.NewClassicRecord();
        common = game.commonGameData;
    }

    bool FileExists(const std::string& name) const { return std::filesystem::exists(folder / name); }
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
    static GameLaunch::Switches Switches() {
        GameLaunch::Switches switches;
        switches.animationSpeed = Settings::AnimationSpeed::OFF;
        switches.aiThreads = false;
        switches.autoplay = true;
        return switches;
    }
    GameScope scope;
    int analyticsId = 0;
};

// One play scene on a manual clock, built by the play-scene builder: the
// shared board, the course's bare board (or its whole scene with the
// scenery), and a classic manager that has woken and started.
class ClassicScene {
public:
    static constexpr float FRAME = 1.0f / 16.0f;

    explicit ClassicScene(const std::string& layoutName, bool bareBoard = true) {
        GameLaunch launch;
        launch.course = layoutName;
        PlaySceneOptions options;
        options.bareBoards = bareBoard;
        options.playManager = [](SceneObject& object, const std::string&) -> PlayManager* {
            return &object.AddComponent<ObservedClassic>();
        };
        manager = dynamic_cast<ObservedClassic*>(PlaySceneBuilder::Build(runtime, launch, options));
    }

    // Runs frames until `done` holds; false after `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 200000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            runtime.Step();
        }
        return done();
    }

    ManualClock clock{FRAME};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    ObservedClassic* manager = nullptr;
};

// The whole content of a file, or empty.
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every card of each player's deck that lies in no pile is held in one of the
// player's lists, and no held card lies in a pile; empty when that holds.
inline std::string DeckFaults(const PlayManager& manager) {
    std::string faults;
    for (const auto& [uid, player] : manager.players) {
        std::set<const Instruction*> held;
        for (const std::vector<Instruction*>* list : {&player->cards, &player->cardsInRegister,
                                                      &player->cardsInLockedRegister, &player->cardsInCache})
            for (const Instruction* card : *list)
                if (card && card->deck == player->deck.get()) {
                    held.insert(card);
                    if (player->deck->IsInPile(*card))
                        faults += uid + " holds card " + std::to_string(card->id) + " that is in a pile\n";
                }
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
    const Board& board = *manager.mainBoard;
    text += RobotStates(board);
    for (const Pawn* pawn : board.allPawns()) {
        text += pawn->uid + " home " + pawn->homePosition.ToString() + " destroyed " +
                std::to_string(pawn->destroyedIndex) + " down " + std::to_string(pawn->isPoweredDown) +
                " holster" + items(pawn->holster) + " shops " + std::to_string(pawn->visitedShops.size()) +
                " damage " + std::to_string(pawn->damageTaken) + "/" + std::to_string(pawn->damageGiven) +
                "\n";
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
