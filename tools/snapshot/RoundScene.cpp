/*
 * Sets up a board in the middle of a round, with robots in many different states, and then starts
 * several animations on it at once. Build creates the layout, the board with its graphics, the
 * players and their robots, and after that changes positions, markers, damage and power states.
 * Start relies on a Build that returned true: it uses the board and the director made there, and
 * the robots by the same indices. The animations are only started by Start and move on as the
 * runtime steps. Steps that need a higher robot index are skipped in smaller rounds.
 */
#include "tools/snapshot/RoundScene.h"

#include <algorithm>
#include <cstdio>

#include "ai/AiPlanners.h"
#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/Device_CheapNavigator.h"
#include "model/GameSettings.h"
#include "model/Tiles.h"
#include "model/Utility.h"
#include "model/Weapons.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/SymbolTemplates.h"
#include "view/BoardSceneConstruction.h"
#include "view/KillPawn.h"
#include "view/MovePawn.h"
#include "view/PawnGraphics.h"
#include "view/RespawnPawn.h"
#include "view/SceneBoardBinding.h"
#include "view/TileGraphics.h"
#include "widgets/ColorConversion.h"

namespace gs {
namespace {

// Runs the round's animations.
class Director : public Component {};

uint32_t Packed(int index) {
    return ColorToPacked(BoardAssets::PlayerColor(index));
}

}  // namespace

// Finds a robot by the uid that Build gave it, so the index must be below the number of robots
// spawned.
Pawn& RoundScene::Robot(int index) const {
    return *board->GetPawn(std::string_view("robot" + std::to_string(index)));
}

bool RoundScene::Build(SceneRuntime& runtime, const Options& options) {
    layout = CreateLayout(options.layout);
    if (!layout) {
        std::fprintf(stderr, "round: no layout %s\n", options.layout.c_str());
        return false;
    }
    // Seeded before the board is built, so that a seed gives the same scene each time.
    Utility::SeedSharedGenerators(static_cast<uint64_t>(options.seed), static_cast<uint64_t>(options.seed));
    // A classic game's robots: nine points of life.
    GameSettings::Get().startLife = 9;
    if (!BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, options.framed)) return false;
    binding = std::make_unique<SceneBoardBinding>(&runtime);
    BoardConstruction construction(binding.get());
    board = construction.ConfigureBoard(*layout);
    if (!board) return false;
    InstallAiPlanners();

    // Asking for 12 robots on a board with 8 starts gives 8, and asking for 0 gives 1.
    const int robots = std::clamp(options.robots, 1, std::min(8, int(board->startPositions().size())));
    // There are never more players than robots; the robots beyond the players belong to the
    // computer.
    const int players = std::clamp(options.players, 0, std::min(6, robots));
    for (int i = 0; i < robots; ++i) {
        const std::string uid = "robot" + std::to_string(i);
        // Players take the lowest indices, so with 3 players robots 0 to 2 are MAIN and the rest
        // AI. Player and robot share uid, name and colour.
        const Player::Type type = i < players ? Player::Type::MAIN : Player::Type::AI;
        people.push_back(std::make_unique<Player>("Robot " + std::to_string(i + 1), uid, i % 2, i, Packed(i),
                                                  nullptr, type));
        construction.SpawnPawn(*board, people.back()->name, uid, i % 2, Packed(i));
    }

    // The first robot has come a few tiles off its start, the second waits on
    // its start with a robot two tiles ahead of it.
    auto place = [&](Pawn& pawn, Vector position, Vector orientation) {
        // The move changes only the board's model, so the graphics are set to the new place
        // separately.
        board->PawnMove_Custom(pawn, position, orientation);
        if (pawn.graphics) pawn.graphics->Teleport(pawn);
    };
    const Vector twoAhead = Vector::forward() + Vector::forward();
    Pawn& walker = Robot(0);
    const Vector home = walker.homePosition;
    std::vector<Vector> trail = {home, home + Vector::forward(), home + Vector::forward() + Vector::left()};
    if (robots > 1) {
        Pawn& shooter = Robot(1);
        // Robot 4 is moved only when the tile two ahead of robot 1 exists. This comes before the
        // walker is placed, so that the check for a free field below already sees robot 4 in its
        // new position.
        if (robots > 4 && board->Item(shooter.position + twoAhead))
            place(Robot(4), shooter.position + twoAhead, Vector::left());
    }
    // One forward and two to the left of home. If that field is missing or taken, the walker stays
    // on its start.
    const Vector field = trail.back() + Vector::left();
    if (board->Item(field) && !board->HasPawn(field)) place(walker, field, Vector::forward());
    walker.positionTrail = std::make_shared<std::vector<Vector>>(trail);
    // The robot's own trail ends with the field it stands on. The local trail leaves that field
    // out, so no trail marker is drawn under the robot.
    walker.positionTrail->push_back(walker.position);

    // Two players have reached the first checkpoint.
    for (int i = 0; i < players && i < 2; ++i)
        if (board->checkPoints().size() > 1) Robot(i).SetCptVisited(i);
    // Runs after the visits above, because the next checkpoint of each robot depends on them.
    for (int i = 0; i < players; ++i) {
        const Player& player = *people[static_cast<size_t>(i)];
        const Pawn& pawn = Robot(i);
        if (const Tile* start = board->Item(pawn.homePosition); start && start->graphics)
            start->graphics->HomeMarker(player, false);
        if (const CheckpointTile* next = board->GetCheckPointTileWithIndex(pawn.NextCptIndex()))
            if (next->graphics) next->graphics->CheckpointMarker(player, false);
        for (const ShopTile* shop : board->shopTiles())
            if (shop->graphics) shop->graphics->ShopMarker(player, false);
    }
    // The trail fades away from the robot; the suggested path leads on to its next checkpoint.
    if (players > 0) {
        float alpha = 1.0f;
        // Going backwards, the three trail fields get strengths of 1, 0.75 and 0.5, the newest the
        // strongest.
        for (auto it = trail.rbegin(); it != trail.rend(); ++it, alpha -= 0.25f)
            if (const Tile* tile = board->Item(*it); tile && tile->graphics)
                tile->graphics->PawnTrailMarker(true, alpha);
        Device_CheapNavigator navigator(people[0]->color);
        navigator.Activate(*board, walker);
    }
    // Start boosts of the robots behind the leader.
    for (int i = 2; i < robots && i < 5; ++i) {
        const Pawn& pawn = Robot(i);
        if (const Tile* ahead = board->Item(pawn.startPosition + Vector::forward()); ahead && ahead->graphics)
            ahead->graphics->BoostMarker(true, people[static_cast<size_t>(i)]->name, Vector::forward(),
                                         i - 1);
    }
    // Damage, and a robot powered down.
    auto damage = [&](int index, int life) {
        if (index >= robots) return;
        Pawn& pawn = Robot(index);
        pawn.life = life;
        if (pawn.graphics) pawn.graphics->SetDamageLevel(life);
    };
    damage(2, 3);
    damage(5, 8);
    if (robots > 3) {
        Pawn& resting = Robot(3);
        resting.isPoweredDown = true;
        if (resting.graphics) resting.graphics->ShutdownMarker(true);
    }
    // Robot 7 is hidden here so that Start can bring it back with the respawn animation.
    if (robots > 7 && Robot(7).graphics) Robot(7).graphics->DeActivate();

    // The cards' icons, which the interface registers with its screens.
    SymbolTemplates::Register(runtime);
    director = &runtime.CreateObject("Director").AddComponent<Director>();
    const float columns = float(layout->GetTileSizeX());
    // Tiles are centred on whole coordinates, so the edges lie half a tile out: 12 columns span
    // -0.5 to 11.5. The depth stops at 5.5, which takes in the first six rows of a larger board.
    focusMin = glm::vec3(-0.5f, 0.0f, -0.5f);
    focusMax = glm::vec3(columns - 0.5f, 0.6f, std::min(float(layout->GetTileSizeZ()), 5.5f));
    return true;
}

void RoundScene::Start() {
    const int robots = static_cast<int>(board->allPawns().size());
    Pawn& walker = Robot(0);
    if (walker.graphics && board->Item(walker.position + Vector::forward())) {
        // The model is moved first and the animation then brings the graphics after it. Without a
        // tile ahead the walker doesn't move at all.
        board->PawnMove_Custom(walker, walker.position + Vector::forward(), std::nullopt);
        walker.graphics->MoveMarker("ForwardTextPrefab");
        if (MovePawn* move = walker.graphics->Move(walker, "walk"))
            director->StartRoutine(move->AnimateGraphics());
    }
    if (robots > 1 && Robot(1).graphics) {
        const Weapon_Laser laser;
        // The shots may be missing; otherwise each runs as a routine of its own, so they play side
        // by side.
        if (auto shots = Robot(1).graphics->Shoot(laser))
            for (ShortAnimation* shot : *shots) director->StartRoutine(shot->AnimateGraphics());
    }
    if (robots > 6 && Robot(6).graphics)
        if (KillPawn* kill = Robot(6).graphics->KillPawn()) director->StartRoutine(kill->AnimateGraphics());
    if (robots > 7 && Robot(7).graphics)
        if (RespawnPawn* respawn = Robot(7).graphics->RespawnPawn(Robot(7)))
            director->StartRoutine(respawn->AnimateGraphics());
}

}  // namespace gs
