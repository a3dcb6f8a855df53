#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Device_Shield.h"
#include "rounds/RecordPlayer.h"
#include "tests/app/ClassicFixture.h"
#include "tests/support/LogCapture.h"
#include "view/BoardTemplates.h"
#include "view/PawnGraphics.h"

namespace gs {
namespace {

using test::ClassicEnvironment;
using test::ClassicScene;

// One save of a running game: the record as read back from its file and the
// state of the game when it was taken.
struct Capture {
    ClassicGameData record{serial::Blank{}};
    std::string state;
    bool timerFlag = false;
};

// Plays a seeded game and keeps every save taken while `keep` holds, until `stop` holds.
std::vector<Capture> CaptureSaves(const std::function<bool(const PlayManager&)>& keep,
                                  const std::function<bool(const PlayManager&)>& stop) {
    std::vector<Capture> captures;
    ClassicScene scene("Chess");
    scene.manager->onSave = [&](bool timerFlag, bool erase) {
        if (erase || !keep(*scene.manager)) return;
        std::optional<ClassicGameData> loaded = ClassicGameData().Load();
        if (!loaded) return;
        captures.push_back({std::move(*loaded), test::GameState(*scene.manager), timerFlag});
    };
    scene.manager->LoadGame();
    EXPECT_TRUE(scene.RunUntil([&] { return stop(*scene.manager) || scene.manager->gameIsFinished; }));
    return captures;
}

// Every save of the first two rounds, read back from its file into a fresh
// scene, gives the board, players, hands and round state that were saved, and
// the resumed game plays to its end with every dealt card held. A save taken
// after the last register resumes with the round's end, not with a register.
TEST(ClassicSave, EverySavePointOfTheFirstRoundsResumesToTheEnd) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 3);
    Utility::SeedSharedGenerators(21, 22);
    const std::vector<Capture> captures =
        CaptureSaves([](const PlayManager& game) { return game.round <= 2; },
                     [](const PlayManager& game) { return game.round > 2; });
    const int slots = GameManager::settings().maxSlotSize;
    int afterLastRegister = 0, dealt = 0, turnStarts = 0;
    for (const Capture& capture : captures) {
        afterLastRegister += capture.record.phase == slots;
        dealt += capture.timerFlag;
        turnStarts += capture.record.phase == -1 && capture.record.playerIndex == 0;
    }
    EXPECT_EQ(afterLastRegister, 2);
    EXPECT_EQ(dealt, 2);
    EXPECT_GE(turnStarts, 2);

    for (size_t i = 0; i < captures.size(); ++i) {
        const Capture& capture = captures[i];
        SCOPED_TRACE("save " + std::to_string(i) + " of round " + std::to_string(capture.record.round) +
                     " at register " + std::to_string(capture.record.phase));
        environment.game = capture.record;
        ClassicScene scene("Chess");
        ClassicPlayManager& manager = *scene.manager;
        ASSERT_TRUE(manager.BuildGame());
        EXPECT_EQ(test::GameState(manager), capture.state);
        EXPECT_EQ(manager.phase, capture.record.phase);
        EXPECT_EQ(test::DeckFaults(manager), "");

        std::string deckFaults;
        std::vector<std::pair<int, int>> laterSaves;
        scene.manager->onSave = [&](bool, bool erase) {
            if (erase) return;
            deckFaults += test::DeckFaults(manager);
            laterSaves.emplace_back(manager.round, GameManager::classicGameData()->phase);
        };
        manager.StartGame(environment.game);
        ASSERT_TRUE(scene.RunUntil([&] { return manager.gameIsFinished; }));
        EXPECT_EQ(deckFaults, "");
        EXPECT_EQ(manager.finishedPlayers.size(), 4u);
        ASSERT_FALSE(laterSaves.empty());
        // Resumed during execution, the round goes on at the saved register;
        // after the last register it goes on with its end. No register is played again.
        if (capture.record.phase >= 0) {
            for (const auto& [round, phase] : laterSaves) {
                if (round > capture.record.round) break;
                EXPECT_GE(phase, capture.record.phase);
            }
            EXPECT_EQ(laterSaves.front(), std::make_pair(capture.record.round, capture.record.phase));
        }
    }
}

// Two humans, the second's turn saved right after its cards were dealt: on
// resume the first human's program is taken over unchanged, the second's
// registers come from its dealt hand and are confirmed at once, and the round
// executes; with or without the player timer.
TEST(ClassicSave, TurnSavedAfterDealingResumesWithTheDealtHand) {
    for (const bool timer : {true, false}) {
        SCOPED_TRACE(timer ? "player timer" : "no player timer");
        test::LogCapture log;
        ClassicEnvironment environment;
        environment.NewGame("Chess", 2, 2);
        environment.common.usePlayerTimer = timer;
        environment.game.commonGameData.usePlayerTimer = timer;
        Utility::SeedSharedGenerators(31, 32);
        const std::vector<Capture> captures = CaptureSaves(
            [](const PlayManager& game) {
                return game.round == 2 && game.mainPlayer && game.mainPlayer->uid == "h1";
            },
            [](const PlayManager& game) { return game.round == 2 && game.executingMoveSequence; });
        const Capture* dealt = nullptr;
        for (const Capture& capture : captures)
            if (capture.timerFlag) dealt = &capture;
        ASSERT_NE(dealt, nullptr);
        ASSERT_EQ(dealt->record.playerIndex, 1);
        const std::vector<int64_t> firstProgram = dealt->record.playerDataDict->get("h0")->cardsInRegister;
        const std::vector<int64_t> secondHand = dealt->record.playerDataDict->get("h1")->cardsInHandIds;
        ASSERT_EQ(firstProgram.size(), 5u);
        ASSERT_FALSE(secondHand.empty());

        environment.game = dealt->record;
        ClassicScene scene("Chess");
        ClassicPlayManager& manager = *scene.manager;
        std::vector<int64_t> firstPlayed, secondPlayed;
        scene.manager->onSave = [&](bool, bool) {
            if (!manager.executingMoveSequence || !firstPlayed.empty()) return;
            firstPlayed = Instruction::GetIds(manager.players.get("h0")->get()->cardsInRegister);
            secondPlayed = Instruction::GetIds(manager.players.get("h1")->get()->cardsInRegister);
        };
        manager.LoadGame();
        ASSERT_TRUE(scene.RunUntil([&] { return !firstPlayed.empty(); }));
        EXPECT_TRUE(log.Contains(timer ? "PlayManager: Timer was running -> continue"
                                       : "PlayManager: Drawn cards no timer -> continue"));
        EXPECT_EQ(firstPlayed, firstProgram);
        ASSERT_EQ(secondPlayed.size(), 5u);
        for (int64_t id : secondPlayed)
            EXPECT_NE(std::find(secondHand.begin(), secondHand.end(), id), secondHand.end()) << id;
        EXPECT_EQ(manager.round, 2);
    }
}

// A loaded robot keeps the holster it was saved with (its worn shield), not a
// fresh copy of its player's; a finished robot never stands on a tile, even
// when the record says it does.
TEST(ClassicSave, LoadedRobotsKeepTheirHolsterAndFinishedOnesStayOffTheBoard) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 3);
    Utility::SeedSharedGenerators(21, 22);
    std::vector<Capture> captures =
        CaptureSaves([](const PlayManager& game) { return game.round == 2 && game.phase == -1; },
                     [](const PlayManager& game) { return game.round == 2; });
    ASSERT_FALSE(captures.empty());
    ClassicGameData record = captures.back().record;
    auto fresh = std::make_shared<Device_Shield>();
    auto worn = std::make_shared<Device_Shield>();
    worn->shieldPoints = 1;
    record.playerDataDict->get("h0")->equipment.push_back(fresh);
    record.pawns->get("h0")->holster.Add(worn);
    // Bot 1 has finished, yet its saved robot claims the human's tile.
    record.playerDataDict->get("a1")->placement = 1;
    record.pawns->get("a1")->position = record.pawns->get("h0")->position;
    environment.game = record;

    ClassicScene scene("Chess");
    ClassicPlayManager& manager = *scene.manager;
    ASSERT_TRUE(manager.BuildGame());
    Board& board = *manager.mainBoard;
    Pawn* human = board.GetPlayingPawn("h0");
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->holster.TakeShieldPoints(), 1);
    EXPECT_EQ(manager.players.get("h0")->get()->holster.TakeShieldPoints(), 3);
    EXPECT_EQ(board.GetPawn(human->position), human);
    ASSERT_NE(board.GetFinishedPawn("a1"), nullptr);
    EXPECT_FALSE(board.GetFinishedPawn("a1")->inGame);
    ASSERT_EQ(manager.finishedPlayers.size(), 1u);
    EXPECT_EQ(manager.finishedPlayers.front()->uid, "a1");
    EXPECT_EQ(manager.playingPlayers.size(), 3u);
}

// An online game takes the start tiles in the order the record gives them,
// one per player in record order, and saves nothing; saving a local game
// twice without a change writes the same file.
TEST(ClassicSave, OnlineGamesKeepTheRecordsStartsAndNeverSave) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 3);
    Utility::SeedSharedGenerators(21, 22);
    ClassicGameData::BoardData boardData;
    {
        ClassicScene scene("Chess");
        ASSERT_TRUE(scene.manager->BuildGame());
        const Board& board = *scene.manager->mainBoard;
        for (const CheckpointTile* checkpoint : board.checkPoints())
            boardData.checkpointPositions.push_back(checkpoint->position);
        if (board.antennaTile()) boardData.antennaPosition = board.antennaTile()->position;
        for (const StartTile* start : board.startPositions())
            boardData.startPositions.push_back(start->position);
        std::reverse(boardData.startPositions.begin(), boardData.startPositions.end());

        scene.manager->SaveGameData(false, false);
        const std::string first = test::FileText(environment.folder / "data00");
        scene.manager->SaveGameData(false, false);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(test::FileText(environment.folder / "data00"), first);
        std::filesystem::remove(environment.folder / "data00");
    }

    environment.NewGame("Chess", 1, 3);
    environment.game.boardData = boardData;
    GameManager::settings().cloudBased = true;
    ClassicScene scene("Chess");
    ASSERT_TRUE(scene.manager->BuildGame());
    size_t i = 0;
    for (const auto& [uid, entry] : *environment.game.playerDataDict)
        EXPECT_EQ(scene.manager->mainBoard->GetPlayingPawn(uid)->position, boardData.startPositions[i++])
            << uid;
    scene.manager->SaveGameData(false, false);
    EXPECT_FALSE(environment.FileExists("data00"));
}

// A record whose players, card ids, robots or board do not fit is no saved
// game: it is logged and a new game of the same players is set up.
TEST(ClassicSave, UntrustedRecordsAreSetUpAsANewGame) {
    test::LogCapture quiet;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 3);
    Utility::SeedSharedGenerators(21, 22);
    std::vector<Capture> captures =
        CaptureSaves([](const PlayManager& game) { return game.round == 2 && game.phase == 2; },
                     [](const PlayManager& game) { return game.round == 2 && game.phase == 3; });
    ASSERT_FALSE(captures.empty());
    const ClassicGameData saved = captures.back().record;
    auto entry = [](ClassicGameData& record, const char* uid) { return record.playerDataDict->get(uid); };

    const std::pair<const char*, std::function<void(ClassicGameData&)>> faults[] = {
        {"card id beyond the deck",
         [&](ClassicGameData& r) { entry(r, "a2")->cardsInHandIds.push_back(500); }},
        {"card held twice",
         [&](ClassicGameData& r) {
             entry(r, "h0")->lockedCardIds.push_back(entry(r, "h0")->cardsInHandIds.at(0));
         }},
        {"robot missing", [](ClassicGameData& r) { r.pawns->erase("a3"); }},
        {"two robots on a tile",
         [](ClassicGameData& r) { r.pawns->get("a2")->position = r.pawns->get("a3")->position; }},
        {"robot off the board", [](ClassicGameData& r) { r.pawns->get("a2")->position = Vector(99, -4); }},
        {"register index", [](ClassicGameData& r) { r.phase = 9; }},
        {"player index", [](ClassicGameData& r) { r.playerIndex = 3; }},
        {"checkpoint elsewhere",
         [](ClassicGameData& r) { r.boardData->checkpointPositions.back() = Vector(-1, 40); }},
        {"round", [](ClassicGameData& r) { r.round = 0; }},
    };
    for (const auto& [name, spoil] : faults) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        environment.game = saved;
        spoil(environment.game);
        ClassicScene scene("Chess");
        ClassicPlayManager& manager = *scene.manager;
        ASSERT_TRUE(manager.BuildGame());
        EXPECT_TRUE(log.Contains("PlayManager: the saved game does not fit"));
        EXPECT_EQ(manager.round, 1);
        EXPECT_EQ(manager.phase, -1);
        EXPECT_EQ(manager.playingPlayers.size(), 4u);
        std::vector<Vector> starts;
        for (const StartTile* tile : manager.mainBoard->startPositions()) starts.push_back(tile->position);
        for (const Pawn* pawn : manager.mainBoard->playingPawns())
            EXPECT_NE(std::find(starts.begin(), starts.end(), pawn->position), starts.end()) << pawn->uid;
        EXPECT_EQ(test::DeckFaults(manager), "");
        for (const auto& [uid, player] : manager.players) EXPECT_TRUE(player->cards.empty()) << uid;
    }

    // Players that do not fit build nothing.
    const std::pair<const char*, std::function<void(ClassicGameData&)>> badPlayers[] = {
        {"no players", [](ClassicGameData& r) { r.playerDataDict.reset(); }},
        {"uid not its key", [&](ClassicGameData& r) { entry(r, "a2")->uid = "a1"; }},
        {"more players than start tiles",
         [&](ClassicGameData& r) {
             for (int i = 0; i < 40; ++i)
                 r.playerDataDict->try_emplace("x" + std::to_string(i),
                                               ClassicGameData::PlayerData("X", "x" + std::to_string(i), 0, 0,
                                                                           Player::Type::AI, 0xFFFFFFFFu));
         }},
    };
    for (const auto& [name, spoil] : badPlayers) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        environment.game = saved;
        spoil(environment.game);
        ClassicScene scene("Chess");
        EXPECT_FALSE(scene.manager->BuildGame());
        EXPECT_GE(log.Count(Log::Level::ERROR), 1);
        EXPECT_FALSE(scene.manager->mainBoard);
    }
}

// A screen on which the human's start step waits while `hold` is set, and
// which keeps the cards last shown in the registers.
class HoldingDisplay : public test::SlotDisplay {
public:
    Routine WaitForStartOrExecute() override {
        while (hold) co_await NextFrame();
        // The human presses Power down in the first round.
        const PlayManager* game = PlayManager::instance();
        if (game && game->round == 1) PowerDown();
    }
    void DisplayInstructions(const std::vector<Instruction*>& instructions) override {
        test::SlotDisplay::DisplayInstructions(instructions);
        if (!instructions.empty()) shown = instructions;
    }
    bool hold = false;
    std::vector<Instruction*> shown;
};

// The replay of the last round runs on a copy: the main board, the robots'
// models, the saved game and the scenery end as they were before it. The
// replayed program outlives the round's cards (here the human's power-down).
TEST(ClassicSave, ReplayLeavesTheMainBoardAndTheRobotsWhereTheyStood) {
    test::LogCapture log;
    ClassicEnvironment environment;
    GameManager::Switches switches = GameManager::switches();
    switches.autoplayTestMode = false;
    GameManager::SetSwitches(switches);
    environment.NewGame("Chess", 1, 3);
    Utility::SeedSharedGenerators(21, 22);
    HoldingDisplay display;
    {
        ClassicScene scene("Chess");
        ClassicPlayManager& manager = *scene.manager;
        manager.SetScreens(display.Screens());
        SceneObject& windows = scene.runtime.CreateObject("Windows");
        SceneObject& pane = scene.runtime.CreateObject("Pane", &windows);
        pane.SetPosition(glm::vec3(1, 2, 3));
        int saves = 0;
        scene.manager->onSave = [&](bool, bool) {
            ++saves;
            if (manager.round == 2 && manager.phase == -1) display.hold = true;
        };
        EXPECT_FALSE(manager.HasReplay());
        manager.LoadGame();
        ASSERT_TRUE(scene.RunUntil([&] { return manager.round == 2 && manager.mainPlayer != nullptr; }));
        for (int i = 0; i < 5; ++i) scene.runtime.Step();
        ASSERT_TRUE(manager.HasReplay());
        ASSERT_FALSE(manager.executingMoveSequence);

        const std::string before = test::RobotStates(*manager.mainBoard);
        const std::string record = environment.game.playerDataDict->get("h0")->ToString();
        const int savesBefore = saves;
        pane.SetPosition(glm::vec3(7, 7, 7));  // knocked about since the round began
        manager.ReplayMoves();
        EXPECT_TRUE(manager.isReplay);
        manager.ReplayMoves();
        EXPECT_TRUE(log.Contains("PlayManager: Move sequence allready executing"));
        ASSERT_TRUE(scene.RunUntil([&] { return !manager.executingMoveSequence; }, 20000));

        EXPECT_FALSE(manager.isReplay);
        EXPECT_EQ(manager.phase, -1);
        EXPECT_EQ(test::RobotStates(*manager.mainBoard), before);
        for (const Pawn* pawn : manager.mainBoard->playingPawns()) {
            ASSERT_NE(pawn->graphics, nullptr);
            EXPECT_EQ(Vector(pawn->graphics->Object().Position()), pawn->position) << pawn->uid;
        }
        EXPECT_EQ(saves, savesBefore);
        EXPECT_EQ(environment.game.playerDataDict->get("h0")->ToString(), record);
        ASSERT_EQ(display.shown.size(), 5u);
        for (const Instruction* card : display.shown) EXPECT_EQ(card->name, "Repair");
        // The scenery is back in the pose of the last save point.
        EXPECT_EQ(pane.Position(), glm::vec3(1, 2, 3));
        display.hold = false;
    }
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// Bursts among the first props of the list, which throw them about.
void Bursts(SceneRuntime& runtime, const std::vector<Handle<SceneObject>>& debris, int count) {
    const SceneObject* burst = runtime.FindTemplate(BoardTemplates::LASER_EXPLOSION);
    ASSERT_NE(burst, nullptr);
    for (int i = 0; i < count && i < static_cast<int>(debris.size()); ++i)
        if (SceneObject* prop = debris[i].Get())
            runtime.Instantiate(*burst, nullptr, prop->Position() + glm::vec3(0.3f, 0.1f, 0.0f),
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The props away from their saved poses or active states, but for those that
// lie on belts and gears, which carry them on.
std::string Misplaced(const ClassicPlayManager& manager, const ClassicPlayManager::DebrisMap& saved) {
    std::string faults;
    for (const Handle<SceneObject>& handle : manager.debris) {
        const SceneObject* prop = handle.Get();
        const ClassicGameData::DebrisData* pose = prop ? saved.get(prop->Name()) : nullptr;
        const Vector cell(static_cast<int>(std::lround(pose ? pose->pos_x : 0.0f)),
                          static_cast<int>(std::lround(pose ? pose->pos_z : 0.0f)));
        if (pose && (manager.boardConfig->IsBelt(cell) || manager.boardConfig->IsGear(cell))) continue;
        if (!pose) {
            faults += "lost a prop\n";
            continue;
        }
        if (prop->ActiveSelf() != pose->isActive)
            faults += prop->Name() + " active " + (prop->ActiveSelf() ? "1" : "0") + "\n";
        if (!pose->isActive) continue;
        if (glm::length(prop->Position() - pose->GetPosition()) > 2e-3f ||
            std::abs(glm::dot(prop->Rotation(), pose->GetRotation())) < 1.0f - 1e-5f)
            faults += prop->Name() + " moved\n";
    }
    return faults;
}

// The course's props have real bodies: the poses a save keeps are the ones a
// load brings back, in the same scene after the physics moved them on and in
// a fresh scene, and the props stay there at rest.
TEST(ClassicSave, SceneryPropsComeBackToTheirSavedPosesAndStayThere) {
    test::LogCapture log;
    ClassicEnvironment environment;
    environment.NewGame("Chess", 1, 3);
    ClassicPlayManager::DebrisMap saved;
    {
        ClassicScene scene("Chess", false);
        ClassicPlayManager& manager = *scene.manager;
        ASSERT_TRUE(manager.BuildGame());
        ASSERT_GE(manager.debris.size(), 10u);
        EXPECT_TRUE(log.Contains("PlayManager: no debris information (new game)"));
        // Settled, thrown about, settled again: then saved.
        scene.runtime.Run(32);
        Bursts(scene.runtime, manager.debris, 4);
        scene.runtime.Run(64);
        // One prop is gone below the floor, as one that fell off the board would be.
        manager.debris.back()->SetActive(false);
        saved = manager.GetDebrisData();
        ASSERT_EQ(saved.size(), manager.debris.size());
        // Thrown again, then put back.
        Bursts(scene.runtime, manager.debris, 8);
        scene.runtime.Run(4);
        EXPECT_NE(Misplaced(manager, saved), "");
        manager.SetDebrisData(saved);
        scene.runtime.Run(48);
        EXPECT_EQ(Misplaced(manager, saved), "");
    }
    environment.game.debrisData = saved;
    ClassicScene scene("Chess", false);
    ASSERT_TRUE(scene.manager->BuildGame());
    scene.runtime.Run(48);
    EXPECT_EQ(Misplaced(*scene.manager, saved), "");
}

}  // namespace
}  // namespace gs
