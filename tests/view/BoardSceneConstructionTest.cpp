/*
 * Builds board graphics from layouts and checks the resulting object tree without drawing
 * anything. ConfigureBoardGraphics takes no runtime, so it depends on the fixture's scene being
 * alive with its templates and registries. It returns the board's root, or null on failure, and
 * the tests then find the parts under it by name: a tile's name is its cell, and a wall's name is
 * its cell plus V or H. Expected values come either from the layout's own getters or from small
 * hand-written boards whose codes can be traced to positions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <glm/geometric.hpp>

#include "assets/BoardAssets.h"
#include "platform/physics/Colliders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystemComponent.h"
#include "tests/support/LogCapture.h"
#include "tests/view/BoardViewFixture.h"
#include "view/BoardSceneConstruction.h"
#include "view/ConfigurationManager.h"
#include "view/LaserTurret.h"
#include "view/OffBoardTrigger.h"
#include "view/Pusher.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"

namespace gs {
namespace {

using test::SmallLayout;

// Searches the tree at any depth, unlike CountChildrenNamed, which looks at direct children only.
int CountNamed(SceneObject& root, const std::string& name) {
    int count = 0;
    root.ForEachInTree([&](SceneObject& object) { count += object.Name() == name; });
    return count;
}

int CountChildrenNamed(SceneObject& parent, const std::string& name) {
    int count = 0;
    for (int i = 0; i < parent.ChildCount(); ++i) count += parent.Child(i).Name() == name;
    return count;
}

class BoardSceneConstructionTest : public ::testing::Test {
protected:
    // googletest creates the fixture anew for each test, so a test may damage the registries or
    // templates of its runtime without affecting the others.
    test::BoardViewScene scene;
};

TEST_F(BoardSceneConstructionTest, EveryLayoutGivesOneNamedObjectPerTileAndWall) {
    for (const std::string& name : test::BoardViewScene::AllLayoutNames()) {
        SCOPED_TRACE(name);
        std::unique_ptr<BoardConfig> layout = CreateLayout(name);
        ASSERT_NE(layout, nullptr);
        SceneObject* root = BoardSceneConstruction::ConfigureBoardGraphics(*layout, true, false);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->Name(), layout->className);
        for (const char* child : {"Pawns", "Tiles", "Objects", "Walls", "Combined", "MarkerCanvas"})
            EXPECT_NE(root->FindChild(child), nullptr) << child;
        // markerCanvas is static and shared by all boards, so it is checked for each layout: it
        // has to move on to the canvas of the board just built.
        EXPECT_EQ(TileGraphics::markerCanvas.Get(), root->FindChild("MarkerCanvas"));

        SceneObject& tiles = *root->FindChild("Tiles");
        const int columns = layout->GetTileSizeX(), rows = layout->GetTileSizeZ();
        ASSERT_EQ(tiles.ChildCount(), columns * rows);
        // The child count alone would accept one cell built twice and another left out, so the
        // names must be distinct too. A name holds two digits for x and two for z: "0312" is x 3,
        // z 12.
        std::set<std::string> tileNames;
        for (int i = 0; i < tiles.ChildCount(); ++i) {
            SceneObject& tile = tiles.Child(i);
            tileNames.insert(tile.Name());
            EXPECT_NE(tile.GetComponent<TileGraphics>(), nullptr);
            // The name is the cell, and the cell is where the tile stands.
            int x = std::stoi(tile.Name().substr(0, 2)), z = std::stoi(tile.Name().substr(2, 2));
            EXPECT_LT(glm::length(tile.Position() - glm::vec3(x, 0, z)), 1e-4f) << tile.Name();
        }
        EXPECT_EQ(tileNames.size(), size_t(columns * rows));

        // The expected numbers are gathered from the layout itself, so new courses need no table
        // here.
        int expectedLasers = 0, expectedPushers = 0;
        std::set<std::string> wallNames;
        // The two kinds of wall have grids of different sizes, as walls stand on the lines between
        // tiles. A board of 3 by 2 tiles has 4 by 2 vertical and 3 by 3 horizontal places.
        for (bool vertical : {true, false}) {
            int wx = vertical ? layout->GetWallSize_V_X() : layout->GetWallSize_H_X();
            int wz = vertical ? layout->GetWallSize_V_Z() : layout->GetWallSize_H_Z();
            for (int x = 0; x < wx; ++x)
                for (int z = 0; z < wz; ++z) {
                    Vector cell(x, z);
                    if (!(vertical ? layout->IsWall_V(cell) : layout->IsWall_H(cell))) continue;
                    wallNames.insert(BoardSceneConstruction::WallName(x, z, vertical));
                    int lasers = vertical ? layout->WallLaserCount_V(cell) : layout->WallLaserCount_H(cell);
                    expectedLasers += lasers;
                    // Lasers take precedence: a wall whose code has both a laser and a pusher is
                    // expected to show only its turrets.
                    if (lasers == 0 &&
                        (vertical ? layout->HasWallPusher_V(cell) : layout->HasWallPusher_H(cell)))
                        ++expectedPushers;
                }
        }
        SceneObject& walls = *root->FindChild("Walls");
        ASSERT_EQ(walls.ChildCount(), int(wallNames.size()));
        int turrets = 0, pushers = 0;
        for (int i = 0; i < walls.ChildCount(); ++i) {
            EXPECT_TRUE(wallNames.count(walls.Child(i).Name())) << walls.Child(i).Name();
            WallGraphics* wall = walls.Child(i).GetComponent<WallGraphics>();
            ASSERT_NE(wall, nullptr);
            // A wall can carry several turrets but has one pusher at most, so the first adds a
            // size and the second a zero or one.
            turrets += int(wall->Turrets().size());
            pushers += wall->pusher() != nullptr;
        }
        EXPECT_EQ(turrets, expectedLasers);
        EXPECT_EQ(pushers, expectedPushers);
        // No flag pole or antenna tower until a game binds the board.
        EXPECT_EQ(CountNamed(*root, BoardAssets::ANTENNA_TOWER), 0);
        EXPECT_EQ(CountNamed(*root, BoardAssets::CHECKPOINT_FLAG_POLE), 0);
    }
}

// Code rows start at the far edge, so in this board of two rows the first one is z 1. "1fS"
// therefore becomes tile 0001 and "p__", third in the second row, becomes 0200. Horizontal walls
// have three rows, which puts "w3b" at 0002_H and "wPf" at 0000_H.
TEST_F(BoardSceneConstructionTest, TilesBeltsWallsAndLasersStandWhereTheCodesSay) {
    // Far edge first. Belts: forward straight, right-into-turn, left-into-back;
    // a one-beam laser on the left edge facing right, a three-beam laser facing
    // back on the far edge, an even pusher facing forward on the near edge, an
    // odd one facing back on the inner line.
    SmallLayout layout({{"1fS", "2rR", "1lL"}, {"___", "GR_", "p__"}},
                       {{"w1r", "___", "___", "___"}, {"___", "___", "___", "w__"}},
                       {{"w3b", "w2b", "___"}, {"wpb", "___", "___"}, {"wPf", "___", "___"}});
    SceneObject* root = BoardSceneConstruction::ConfigureBoardGraphics(layout, false, false);
    ASSERT_NE(root, nullptr);
    SceneObject& tiles = *root->FindChild("Tiles");
    SceneObject& walls = *root->FindChild("Walls");

    struct BeltCase {
        const char* tile;
        // Entry and exit are headings of travel in world axes, not sides of the tile. Tile 0101 is
        // entered moving towards +X and left moving towards -Z. Equal headings mean a straight
        // belt.
        glm::vec3 entry;
        glm::vec3 exit;
        const char* marker;
        glm::vec3 markerOffset;  // in the tile's own frame
        float markerTurn;
    };
    const BeltCase belts[] = {
        {"0001", {0, 0, 1}, {0, 0, 1}, TileGraphics::BELT1_MARKER, {0, 0, 0}, 0.0f},
        {"0101", {1, 0, 0}, {0, 0, -1}, TileGraphics::BELT2_MARKER, {-0.1f, 0, 0.05f}, 45.0f},
        {"0201", {-1, 0, 0}, {0, 0, -1}, TileGraphics::BELT1_MARKER, {0.1f, 0, 0.05f}, -45.0f},
    };
    for (const BeltCase& belt : belts) {
        SCOPED_TRACE(belt.tile);
        SceneObject* tile = tiles.FindChild(belt.tile);
        ASSERT_NE(tile, nullptr);
        // The model's own +Z is the way a robot enters; its exit edge is half a tile
        // along the exit direction (+Z for straight belts, +X for the drawn turn).
        EXPECT_NEAR(glm::dot(tile->TransformDirection({0, 0, 1}), belt.entry), 1.0f, 1e-4f);
        bool straight = belt.entry == belt.exit;
        // TransformPoint applies the scale as well as the rotation, so a mirrored turn is measured
        // where it is really seen. For 0101 the model's +X points to world -Z, and the edge lies
        // half a tile that way.
        glm::vec3 exitEdge = tile->TransformPoint(straight ? glm::vec3(0, 0, 0.5f) : glm::vec3(0.5f, 0, 0));
        EXPECT_LT(glm::length(exitEdge - tile->Position() - 0.5f * belt.exit), 1e-4f);
        const auto& marker = tile->GetComponent<TileGraphics>()->SingleMarker();
        ASSERT_TRUE(marker.has_value());
        EXPECT_EQ(marker->name, belt.marker);
        // Only the rotation is used, not the scale, so mirroring a tile does not move its marker;
        // the table gives the left turn its own offset with the opposite x. For 0101 the quarter
        // turn takes (-0.1, 0, 0.05) to (0.05, 0, 0.1), so its marker belongs at x 1.05, z 1.1.
        glm::quat turn = tile->Rotation();
        // On the canvas, which lies a little over the tiles.
        const glm::vec3 expectedAt = tile->Position() + turn * belt.markerOffset;
        // Height is left out of the comparison, since the canvas is raised above the tiles.
        EXPECT_LT(
            glm::length(glm::vec2(marker->position.x - expectedAt.x, marker->position.z - expectedAt.z)),
            1e-4f);
        glm::quat expected = turn * glm::angleAxis(glm::radians(belt.markerTurn), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(marker->rotation, expected)), 1.0f, 1e-4f);
    }
    // The left turn is the right-turn model mirrored in x. Rotated to enter towards -X, the
    // model's +X would point to world +Z, and the negative scale flips the exit to -Z.
    EXPECT_LT(tiles.FindChild("0201")->LocalScale().x, 0.0f);
    EXPECT_GT(tiles.FindChild("0101")->LocalScale().x, 0.0f);
    EXPECT_EQ(tiles.FindChild("0100")->GetComponent<TileGraphics>()->SingleMarker()->name,
              TileGraphics::GEAR_RIGHT_MARKER);
    // Smoke rises out of the pit.
    const ParticleSystemComponent* smoke =
        tiles.FindChild("0200")->GetComponentInChildren<ParticleSystemComponent>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->Object().Parent()->Name(), "PitSmoke");
    // No frame has run since the board was built, so construction itself has to start the smoke.
    EXPECT_TRUE(smoke->system.IsPlaying());

    struct WallCase {
        const char* wall;
        // Walls stand half a tile before their cell: 0300_V is at x 3 - 0.5 = 2.5, and 0002_H at z
        // 2 - 0.5 = 1.5.
        glm::vec3 position;
        glm::vec3 facing;
        // Places along the wall's own x axis, in the order in which Turrets returns them.
        std::vector<float> laserOffsets;
        int pusher;  // 0 none, 1 odd, 2 even
    };
    const WallCase wallCases[] = {
        {"0001_V", {-0.5f, 0, 1}, {1, 0, 0}, {0.0f}, 0},
        {"0300_V", {2.5f, 0, 0}, {-1, 0, 0}, {}, 0},  // plain wall on the right edge faces in
        {"0002_H", {0, 0, 1.5f}, {0, 0, -1}, {-0.15f, 0.0f, 0.15f}, 0},
        {"0102_H", {1, 0, 1.5f}, {0, 0, -1}, {-0.15f, 0.15f}, 0},
        {"0001_H", {0, 0, 0.5f}, {0, 0, -1}, {}, 1},
        {"0000_H", {0, 0, -0.5f}, {0, 0, 1}, {}, 2},
    };
    for (const WallCase& c : wallCases) {
        SCOPED_TRACE(c.wall);
        SceneObject* wall = walls.FindChild(c.wall);
        ASSERT_NE(wall, nullptr);
        EXPECT_LT(glm::length(wall->Position() - c.position), 1e-4f);
        EXPECT_NEAR(glm::dot(wall->TransformDirection({0, 0, 1}), c.facing), 1.0f, 1e-4f);
        WallGraphics* graphics = wall->GetComponent<WallGraphics>();
        std::vector<float> offsets;
        for (LaserTurret* head : graphics->Turrets()) {
            // Measured in the wall's frame, so the same offsets hold whichever way the wall faces.
            // One beam sits in the middle, two at 0.15 to either side, and three use all of these
            // places.
            glm::vec3 local = wall->InverseTransformPoint(head->Object().Position());
            EXPECT_NEAR(local.y, 0.4f, 1e-4f);
            EXPECT_NEAR(glm::dot(head->Object().Forward(), c.facing), 1.0f, 1e-4f);
            offsets.push_back(local.x);
        }
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(offsets.size(), c.laserOffsets.size());
        for (size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(offsets[i], c.laserOffsets[i], 1e-4f);
        ASSERT_EQ(graphics->pusher() != nullptr, c.pusher != 0);
        if (c.pusher) {
            // Light i stands for register i + 1.
            std::vector<bool> lit = graphics->pusher()->IndicatorsLit();
            // Indices 1 and 3 are registers 2 and 4. In the wall codes a capital P gives this even
            // pattern and a small p the odd one.
            std::vector<bool> even = {false, true, false, true, false};
            std::vector<bool> odd = {true, false, true, false, true};
            EXPECT_EQ(lit, c.pusher == 2 ? even : odd);
        }
    }
    OffBoardTrigger* trigger = root->GetComponentInChildren<OffBoardTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Tiles reach half a unit beyond their centres, so 3 by 2 tiles cover x from -0.5 to 2.5 and z
    // from -0.5 to 1.5. That gives the centre (1, 0.5) and the size 3 by 2; in height the box goes
    // from 0 to 2.
    EXPECT_EQ(trigger->center, glm::vec3(1.0f, 1.0f, 0.5f));
    EXPECT_EQ(trigger->size, glm::vec3(3.0f, 2.0f, 2.0f));
    // The physics' trigger box is the one sized.
    const BoxCollider* box = trigger->Object().GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, trigger->center);
    EXPECT_EQ(box->size, trigger->size);
}

TEST_F(BoardSceneConstructionTest, FrameFollowsTheBoardSizeAndFlags) {
    struct Case {
        const char* layout;
        bool lower;
        bool upper;
        // The near and far sides are counted together: 2 means one whole piece on each, and 20
        // means ten single pieces on each. A side is made of one kind or the other, so one of the
        // two counts is 0.
        int wholeNearFar;  // whole-side pieces on the near and far sides, per kind
        int singleNearFar;
        int wholeSides;
        int pillars;
        const char* edgeWall;  // the template of the left edge walls
    };
    // Chess comes twice on purpose. The bare build at the end has to replace the framed one, which
    // the count after the loop relies on.
    const Case cases[] = {
        {"Chess", true, true, 2, 0, 2, 4, BoardAssets::SIDE_WALL},
        {"PandorasBox", true, true, 0, 20, 2, 4, BoardAssets::SIDE_WALL},
        {"Chess", false, false, 0, 0, 0, 0, BoardAssets::THIN_WALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.upper ? " framed" : " bare"));
        std::unique_ptr<BoardConfig> layout = CreateLayout(c.layout);
        SceneObject* root = BoardSceneConstruction::ConfigureBoardGraphics(*layout, c.lower, c.upper);
        ASSERT_NE(root, nullptr);
        // These group objects exist even when both flags are off; a bare board has them without
        // any frame pieces inside.
        SceneObject* pretty = root->FindChild("Pretty");
        ASSERT_NE(pretty, nullptr);
        SceneObject& frame = *pretty->FindChild("Frame");
        SceneObject& upper = *pretty->FindChild("UpperFrame");
        SceneObject& roof = *pretty->FindChild("Roof");
        EXPECT_EQ(CountChildrenNamed(frame, BoardAssets::WALL_FRAME_12), c.wholeNearFar);
        EXPECT_EQ(CountChildrenNamed(upper, BoardAssets::WALL_UPPER_FRAME_12), c.wholeNearFar);
        EXPECT_EQ(CountChildrenNamed(roof, BoardAssets::WALL_ROOF_12), c.wholeNearFar);
        EXPECT_EQ(CountChildrenNamed(frame, BoardAssets::WALL_FRAME), c.singleNearFar);
        EXPECT_EQ(CountChildrenNamed(upper, BoardAssets::WALL_UPPER_FRAME), c.singleNearFar);
        EXPECT_EQ(CountChildrenNamed(roof, BoardAssets::WALL_ROOF), c.singleNearFar);
        EXPECT_EQ(CountChildrenNamed(frame, BoardAssets::WALL_FRAME_16), c.wholeSides);
        EXPECT_EQ(CountChildrenNamed(upper, BoardAssets::WALL_UPPER_FRAME_16), c.wholeSides);
        EXPECT_EQ(CountChildrenNamed(roof, BoardAssets::WALL_ROOF_16), c.wholeSides);
        EXPECT_EQ(pretty->FindChild("Pillars")->ChildCount(), c.pillars);
        // The board's collider does not depend on the frame flags, so the bare board has one as
        // well.
        EXPECT_EQ(CountChildrenNamed(*root, BoardAssets::BOARD_COLLIDER), 1);
        SceneObject& walls = *root->FindChild("Walls");
        // Walls keep their cell names whatever template they came from, so the template is
        // recognised by the mesh its copies share.
        SceneObject* model = scene.runtime.FindTemplate(c.edgeWall);
        ASSERT_NE(model, nullptr);
        for (int i = 0; i < walls.ChildCount(); ++i) {
            SceneObject& wall = walls.Child(i);
            // Selects vertical walls with x 0, such as "0005_V", which stand on the left edge.
            if (wall.Name().substr(0, 2) == "00" && wall.Name().back() == 'V') {
                EXPECT_EQ(wall.GetComponent<MeshFilter>()->SharedMesh(),
                          model->GetComponent<MeshFilter>()->SharedMesh());
            }
        }
    }
    // Building a board again replaces the one of the same name.
    int boards = 0;
    scene.runtime.ForEachObject([&](SceneObject& object) { boards += object.Name() == "Chess"; });
    EXPECT_EQ(boards, 1);
}

// The steps damage the scene more and more and are not undone, so their order matters: first a bad
// code with everything intact, then a missing template, and last the loss of the registries, after
// which no board can be built.
TEST_F(BoardSceneConstructionTest, BadCodesMissingTemplatesAndMissingRegistryBuildNothing) {
    // Has to exist before the first build, since the messages are looked up in it afterwards.
    test::LogCapture log;
    SmallLayout bad({{"___", "x__"}}, {{"___", "___", "___"}}, {{"___", "___"}, {"___", "___"}});
    EXPECT_EQ(BoardSceneConstruction::ConfigureBoardGraphics(bad, true, true), nullptr);
    EXPECT_TRUE(log.Contains("TileGraphics is null"));
    // The first tile of this layout is valid, so this also shows that a failure part of the way
    // through leaves no half-built board in the scene.
    EXPECT_EQ(scene.runtime.FindObject("SmallLayout"), nullptr);

    // Only pits use this template, so the next layout is a single pit tile.
    ConfigurationManager::Instance()->pitTile = "noSuchTemplate";
    SmallLayout pit({{"p__"}}, {{"___", "___"}}, {{"___"}, {"___"}});
    EXPECT_EQ(BoardSceneConstruction::ConfigureBoardGraphics(pit, false, false), nullptr);
    EXPECT_EQ(scene.runtime.FindObject("SmallLayout"), nullptr);

    scene.runtime.DestroyImmediate(*scene.runtime.FindObject("Registries"));
    // Nothing in this layout is wrong and it has no pit, so a null result can only be due to the
    // destroyed registries.
    SmallLayout plain({{"___"}}, {{"___", "___"}}, {{"___"}, {"___"}});
    EXPECT_EQ(BoardSceneConstruction::ConfigureBoardGraphics(plain, false, false), nullptr);
    EXPECT_TRUE(log.Contains("no templates found"));

    // Removing a board nobody built changes nothing.
    int before = 0, after = 0;
    scene.runtime.ForEachObject([&](SceneObject&) { ++before; });
    BoardSceneConstruction::ResetGraphics("NoSuchBoard");
    scene.runtime.ForEachObject([&](SceneObject&) { ++after; });
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace gs
