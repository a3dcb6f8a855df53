/*
 * Checks that a board built from a layout gets tied to the scene objects built from the same
 * layout. A test first puts the course's objects into the scene, or leaves them out on purpose,
 * then hands a SceneBoardBinding to BoardConstruction and follows the links from tiles, walls and
 * robots to their graphics. The order matters: the board is looked for in the scene while
 * ConfigureBoard runs, and a missing one gives a null board. The links do not own what they point
 * to, so they must read as empty once a scene goes while the model lives on.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "assets/BoardAssets.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "model/Utility.h"
#include "model/Wall.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/AntennaGraphics.h"
#include "view/BoardSceneConstruction.h"
#include "view/FlagPoleGraphics.h"
#include "view/Marker.h"
#include "view/PawnGraphics.h"
#include "view/SceneBoardBinding.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

// Takes the positions in list order, so that two boards can be compared by where their checkpoints
// lie and in which order; the tile pointers themselves differ from board to board.
std::vector<Vector> Cells(const std::vector<const CheckpointTile*>& tiles) {
    std::vector<Vector> cells;
    for (const CheckpointTile* tile : tiles) cells.push_back(tile->position);
    return cells;
}

class SceneBoardBindingTest : public ::testing::Test {
protected:
    test::BoardViewScene scene;
};

TEST_F(SceneBoardBindingTest, EveryLayoutBindsToItsSceneAndGivesTheSameBoardAsWithoutOne) {
    for (const std::string& name : test::BoardViewScene::AllLayoutNames()) {
        SCOPED_TRACE(name);
        std::unique_ptr<BoardConfig> layout = CreateLayout(name);
        // The scene has to hold this layout's objects before the bound board is configured below,
        // or ConfigureBoard would return null.
        ASSERT_NE(BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, true), nullptr);

        // Both boards start from the same seeds, so that random choices fall alike. The second
        // seeding comes right before the second ConfigureBoard, since the first build may have
        // moved the generators on.
        Utility::SeedSharedGenerators(7, 7);
        std::unique_ptr<Board> plain = BoardConstruction().ConfigureBoard(*layout);
        SceneBoardBinding binding(&scene.runtime);
        Utility::SeedSharedGenerators(7, 7);
        std::unique_ptr<Board> bound = BoardConstruction(&binding).ConfigureBoard(*layout);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(bound, nullptr);

        EXPECT_EQ(test::BoardPicture::Draw(*bound), test::BoardPicture::Draw(*plain));
        EXPECT_EQ(Cells(bound->checkPoints()), Cells(plain->checkPoints()));
        // Either both boards have an antenna or neither has, which lets the next check test the
        // plain board alone before it reads both.
        ASSERT_EQ(bound->antennaTile() != nullptr, plain->antennaTile() != nullptr);
        if (plain->antennaTile()) {
            EXPECT_EQ(bound->antennaTile()->position, plain->antennaTile()->position);
        }
        // The sizes must agree before the loop runs, as it indexes both lists by the plain board's
        // count.
        ASSERT_EQ(bound->wallShooters().size(), plain->wallShooters().size());
        for (size_t i = 0; i < plain->wallShooters().size(); ++i)
            EXPECT_EQ(bound->wallShooters()[i]->position, plain->wallShooters()[i]->position);

        // Every tile and wall has the scene object of its cell.
        EXPECT_EQ(binding.TileObjectCount(), layout->GetTileSizeX() * layout->GetTileSizeZ());
        for (int x = 0; x < layout->GetTileSizeX(); ++x)
            for (int z = 0; z < layout->GetTileSizeZ(); ++z) {
                const Tile* tile = bound->Item(x, z);
                ASSERT_NE(tile->graphics, nullptr);
                EXPECT_EQ(tile->graphics->Object().Name(), BoardSceneConstruction::TileName(x, z));
                EXPECT_TRUE(tile->graphics->NavigationMarkerState().has_value());
            }
        for (const Wall* wall : bound->wallShooters()) {
            ASSERT_NE(wall->graphics, nullptr);
            EXPECT_FALSE(wall->graphics->Turrets().empty());
        }
        for (const Wall* wall : bound->wallPushers()) {
            ASSERT_NE(wall->graphics, nullptr);
            EXPECT_NE(wall->graphics->pusher(), nullptr);
        }

        // The flag poles and the antenna tower stand on the tiles chosen.
        for (size_t i = 0; i < bound->checkPoints().size(); ++i) {
            TileGraphics* tile = bound->checkPoints()[i]->graphics.Get();
            ASSERT_TRUE(tile->flagPole);
            // A flag carries its checkpoint's place in the list, counted from 0: the third
            // checkpoint shows index 2.
            EXPECT_EQ(tile->flagPole->FlagIndex(), int(i));
            EXPECT_LT(glm::length(tile->flagPole->Object().Position() -
                                  bound->checkPoints()[i]->position.AsVector3()),
                      1e-4f);
        }
        if (const AntennaTile* antenna = bound->antennaTile()) {
            ASSERT_TRUE(antenna->graphics->antenna);
            EXPECT_LT(
                glm::length(antenna->graphics->antenna->Object().Position() - antenna->position.AsVector3()),
                1e-4f);
            EXPECT_EQ(antenna->graphics->SingleMarker()->name, TileGraphics::ANTENNA_MARKER);
        }
        // The belts of each speed share this board's copy of the belt material.
        if (!bound->beltTiles().empty()) {
            bool slow = false, fast = false;
            // The conditional yields one of the two flags and sets it: speed 1 sets slow, any
            // other speed sets fast. Belts of speeds 1, 2 and 1 leave both true, and then both
            // materials are checked.
            for (const BeltTile* belt : bound->beltTiles()) (belt->speed == 1 ? slow : fast) = true;
            if (slow) {
                EXPECT_EQ(binding.sharedBeltRubber1->name, "beltRubber1_copy");
            }
            if (fast) {
                EXPECT_EQ(binding.sharedBeltRubber2->name, "beltRubber2_copy");
            }
        }
    }
}

TEST_F(SceneBoardBindingTest, RobotsGetTheirModelsUnderPawns) {
    std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
    ASSERT_NE(BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false), nullptr);
    SceneBoardBinding binding(&scene.runtime);
    BoardConstruction construction(&binding);
    std::unique_ptr<Board> board = construction.ConfigureBoard(*layout);
    ASSERT_NE(board, nullptr);
    Pawn* pawn = construction.SpawnPawn(*board, "Red", "red-uid", 1, 0xFF0000FFu);
    ASSERT_NE(pawn, nullptr);
    // The binding finds the model by the robot's uid; the pawn's own link, checked further down,
    // must lead to the very same object.
    SceneObject* model = binding.PawnModel("red-uid");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Parent(), scene.runtime.FindObject("Pawns"));
    EXPECT_LT(glm::length(model->Position() - pawn->position.AsVector3()), 1e-4f);
    ASSERT_NE(pawn->graphics, nullptr);
    EXPECT_EQ(&pawn->graphics->Object(), model);
    EXPECT_EQ(pawn->graphics->GetColor(), 0xFF0000FFu);
    // Every spawned robot shows its player marker, in its colour.
    ASSERT_TRUE(pawn->graphics->pawnMarker);
    EXPECT_TRUE(pawn->graphics->pawnMarker->Shown());
    // The marker is darker than the robot: its red byte is 0x96 (150) where the robot's colour has
    // 0xFF (255). The last byte stays at 0xFF.
    EXPECT_EQ(pawn->graphics->pawnMarker->Color(), 0x960000FFu);
}

TEST_F(SceneBoardBindingTest, ViewLinksReadAsEmptyOnceTheirSceneObjectsAreGone) {
    // The course is a scene of its own that a menu replaces, as when a game ends;
    // the registries stay across the loads.
    scene.runtime.KeepAcrossLoads(*scene.runtime.FindObject("Registries"));
    std::unique_ptr<BoardConfig> layout = CreateLayout("Exchange");
    // The builder holds the layout by reference, so the layout must live for as long as this scene
    // may be loaded. Calling it from LoadScene makes the objects part of the Course scene, which
    // is why they go when Menu replaces it.
    scene.runtime.RegisterScene("Course", [&layout](Scene&) {
        BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false);
    });
    scene.runtime.RegisterScene("Menu", [](Scene&) {});
    ASSERT_TRUE(scene.runtime.LoadScene("Course"));
    SceneBoardBinding binding(&scene.runtime);
    BoardConstruction construction(&binding);
    std::unique_ptr<Board> board = construction.ConfigureBoard(*layout);
    ASSERT_NE(board, nullptr);
    // Without a shooter the wall loop further down would pass without checking anything, and the
    // antenna tile is dereferenced there.
    ASSERT_FALSE(board->wallShooters().empty());
    ASSERT_NE(board->antennaTile(), nullptr);
    Pawn* red = construction.SpawnPawn(*board, "Red", "red-uid", 1, 0xFF0000FFu);
    Pawn* blue = construction.SpawnPawn(*board, "Blue", "blue-uid", 0, 0x0000FFFFu);
    ASSERT_TRUE(red && blue);
    ASSERT_TRUE(red->graphics && blue->graphics);

    // A computer player's copy holds no link into the scene.
    const Board copy = board->Copy();
    // Two pawns in the copy make sure that the loop below has something to look at.
    ASSERT_EQ(copy.playingPawns().size(), 2u);
    for (const Pawn* pawn : copy.playingPawns()) {
        EXPECT_FALSE(pawn->graphics) << pawn->uid;
        EXPECT_FALSE(pawn->info) << pawn->uid;
    }

    // One robot's model destroyed: only that robot's link empties.
    scene.runtime.DestroyImmediate(red->graphics->Object());
    EXPECT_FALSE(red->graphics);
    EXPECT_TRUE(blue->graphics);

    // The course unloaded: the robots, tiles and walls outlive their scene
    // objects, and the view updates that check a link first touch nothing freed.
    ASSERT_TRUE(scene.runtime.LoadScene("Menu"));
    // Blue's model was not destroyed by name, so its link can empty here only because the whole
    // course went.
    EXPECT_FALSE(blue->graphics);
    for (int x = 0; x < board->GetTileSizeX(); ++x)
        for (int z = 0; z < board->GetTileSizeZ(); ++z) EXPECT_FALSE(board->Item(x, z)->graphics);
    for (const Wall* wall : board->wallShooters()) EXPECT_FALSE(wall->graphics);
    // Both links are empty by now, red's by the destroyed model and blue's by the unload, so the
    // check keeps Teleport from being reached.
    for (Pawn* pawn : board->playingPawns())
        if (pawn->graphics) pawn->graphics->Teleport(*pawn);
    // These calls get tiles that no longer have graphics. Nothing is compared afterwards: the test
    // asks that they return without reaching for the missing objects.
    binding.PlaceAntenna(*board->antennaTile());
    for (const CheckpointTile* checkpoint : board->checkPoints()) binding.PlaceCheckpointFlag(*checkpoint, 0);
    EXPECT_EQ(scene.runtime.FindObject("Pawns"), nullptr);
}

TEST_F(SceneBoardBindingTest, StoredScenesWithMergedBeltsGiveTheMergedBeltMaterials) {
    // A stored course keeps its belt surfaces merged under "Combined": the
    // tiles' own belt parts draw nothing.
    std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
    SceneObject* root = BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false);
    ASSERT_NE(root, nullptr);
    // Takes away the renderer and leaves the object, so the tree keeps its shape during the walk.
    // Each part with the belt tag must have a MeshRenderer, as the result is dereferenced
    // unchecked.
    root->ForEachInTree([&](SceneObject& part) {
        if (part.tag == BoardAssets::BELT_TAG)
            scene.runtime.DestroyImmediate(*part.GetComponent<MeshRenderer>());
    });
    // A fresh instance, so that the comparison at the end can succeed only if the binding picked
    // up this material from under Combined and did not make a copy of its own.
    auto merged = BoardAssets::BeltRubber(2)->Instantiate();
    root->FindChild("Combined")->AddChild("CombinedBelt2").AddComponent<MeshRenderer>(merged);
    SceneBoardBinding binding(&scene.runtime);
    // The board is dropped at the end of this statement; the material is read from the binding,
    // which outlives it.
    ASSERT_NE(BoardConstruction(&binding).ConfigureBoard(*layout), nullptr);
    EXPECT_EQ(binding.sharedBeltRubber2, merged);
}

TEST_F(SceneBoardBindingTest, MissingBoardOrTilesGivesNoBoard) {
    test::LogCapture log;
    std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
    SceneBoardBinding binding(&scene.runtime);
    // The scene holds no course yet, so the search by layout name fails with a log line and a null
    // board.
    EXPECT_EQ(BoardConstruction(&binding).ConfigureBoard(*layout), nullptr);
    EXPECT_TRUE(log.Contains("No board object named Chess found"));

    SceneObject* root = BoardSceneConstruction::ConfigureBoardGraphics(*layout, false, false);
    ASSERT_NE(root, nullptr);
    // The root is now found but has no tiles below it, which is the second way to fail. The same
    // binding serves again, so it must search the scene anew and not remember the first failure.
    scene.runtime.DestroyImmediate(*root->FindChild("Tiles"));
    EXPECT_EQ(BoardConstruction(&binding).ConfigureBoard(*layout), nullptr);
    EXPECT_TRUE(log.Contains("NO transform"));
}

}  // namespace
}  // namespace gs
