/*
 * Builds boards with BoardSceneAssembly and checks the scene tree that comes back, then draws one
 * board and bounds the draw calls. Expected values come from two sources: the layout's own queries
 * for the registered layouts, and small hand-written grids where exact positions and directions
 * matter. Templates have to be registered in the runtime before a build, because the parts that
 * are counted and the meshes that are compared come from them. Objects are found by name, so the
 * naming of cells (two digits of x, two of z, then V or H for walls) carries much of the checking.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include <glm/geometric.hpp>

#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/BoardConfig.h"
#include "platform/core/Clock.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/LightComponent.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/snapshot/BoardSceneAssembly.h"

namespace gs {
namespace {

// Copies made from one template, counted over a subtree by the template's
// parts that nothing else has (a laser head's "Lens", a pusher's "PusherBase").
int CountNamed(SceneObject& root, const std::string& name)
{
    // Walks the entire subtree, nested parts included, and adds the comparison as 0 or 1. The name
    // must match exactly.
    int count = 0;
    root.ForEachInTree([&](SceneObject& object) { count += object.Name() == name; });
    return count;
}

// Looks at direct children only, unlike CountNamed, so a part of the same name deeper inside a
// piece does not add to the count.
int CountChildrenNamedLike(SceneObject& parent, const std::string& name)
{
    int count = 0;
    for(int i = 0; i < parent.ChildCount(); ++i)
        count += parent.Child(i).Name() == name;
    return count;
}

// A layout from code grids, rows from the far edge, as the layouts write them.
class SmallLayout : public BoardConfig {
public:
    // The grids must fit each other: vertical walls need one more column than the tiles,
    // horizontal walls one more row. Three by two tiles therefore go with two rows of four
    // vertical codes and three rows of three horizontal ones. The base class gets placeholder
    // settings; the grids are filled in afterwards, so they have to be set here before anyone asks
    // for a size.
    SmallLayout(CodeGrid tileCodes, CodeGrid vertical, CodeGrid horizontal)
        : BoardConfig("SmallLayout", "", -1.0f, -1, "")
    {
        tiles = std::move(tileCodes);
        verticalWalls = std::move(vertical);
        horizontalWalls = std::move(horizontal);
    }
};

// Gives each test a fresh runtime, so boards built by one test cannot be found by the next.
class BoardSceneAssemblyTest : public ::testing::Test {
protected:
    // The constructor body runs after the members below are built, so the runtime exists by the
    // time templates go into it.
    BoardSceneAssemblyTest() { BoardAssets::RegisterTemplates(runtime); }

    // Declaration order matters: the scope refers to the clock, and the runtime comes last, so it
    // is created with the manual clock in place and destroyed before that scope ends.
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
};

// Derives the expected names and counts from the layout's query methods and compares them with the
// built tree, for course and decor layouts alike.
TEST_F(BoardSceneAssemblyTest, EveryLayoutGivesOneNamedObjectPerTileAndWall)
{
    std::vector<std::string> names = CourseLayoutNames();
    names.insert(names.end(), DecorLayoutNames().begin(), DecorLayoutNames().end());
    for(const std::string& name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<BoardConfig> layout = CreateLayout(name);
        ASSERT_NE(layout, nullptr);
        SceneObject* root = BoardSceneAssembly::Build(runtime, *layout);
        ASSERT_NE(root, nullptr);
        // The root carries the layout's className, which is also the name the other tests search
        // the runtime for.
        EXPECT_EQ(root->Name(), layout->className);
        for(const char* child : {"Pawns", "Tiles", "Objects", "Walls", "Combined", "MarkerCanvas"})
            EXPECT_NE(root->FindChild(child), nullptr) << child;

        SceneObject& tiles = *root->FindChild("Tiles");
        const int columns = layout->GetTileSizeX(), rows = layout->GetTileSizeZ();
        ASSERT_EQ(tiles.ChildCount(), columns * rows);
        // A set drops duplicates, so comparing its size with the tile count below proves that no
        // two tiles share a name.
        std::set<std::string> tileNames;
        for(int i = 0; i < tiles.ChildCount(); ++i) {
            SceneObject& tile = tiles.Child(i);
            tileNames.insert(tile.Name());
            // The name is the cell, and the cell is where the tile stands.
            int x = std::stoi(tile.Name().substr(0, 2)), z = std::stoi(tile.Name().substr(2, 2));
            EXPECT_LT(glm::length(tile.Position() - glm::vec3(x, 0, z)), 1e-4f) << tile.Name();
        }
        EXPECT_EQ(tileNames.size(), size_t(columns * rows));
        // Ties the literal name format to TileName: with unique names and the right count, finding
        // the last cell shows that the helper and the built objects agree.
        EXPECT_TRUE(tileNames.count(BoardSceneAssembly::TileName(columns - 1, rows - 1)));

        int expectedWalls = 0, expectedLasers = 0, expectedPushers = 0;
        std::set<std::string> wallNames;
        // Vertical and horizontal walls have separate grids of different sizes, so each pass asks
        // for its own bounds.
        for(bool vertical : {true, false}) {
            int wx = vertical ? layout->GetWallSize_V_X() : layout->GetWallSize_H_X();
            int wz = vertical ? layout->GetWallSize_V_Z() : layout->GetWallSize_H_Z();
            for(int x = 0; x < wx; ++x)
                for(int z = 0; z < wz; ++z) {
                    Vector cell(x, z);
                    if(!(vertical ? layout->IsWall_V(cell) : layout->IsWall_H(cell)))
                        continue;
                    ++expectedWalls;
                    wallNames.insert(BoardSceneAssembly::WallName(x, z, vertical ? 'V' : 'H'));
                    // A wall can carry several beams, so this adds a number of heads and not just
                    // one per wall.
                    int lasers = vertical ? layout->WallLaserCount_V(cell) : layout->WallLaserCount_H(cell);
                    expectedLasers += lasers;
                    // Lasers win over a pusher: a wall whose code gives both is expected to carry
                    // laser heads only, and so adds nothing to the pusher count.
                    if(lasers == 0 && (vertical ? layout->HasWallPusher_V(cell) : layout->HasWallPusher_H(cell)))
                        ++expectedPushers;
                }
        }
        SceneObject& walls = *root->FindChild("Walls");
        // Stops the test on a wrong count; the loop after it then checks that each wall has one of
        // the expected names.
        ASSERT_EQ(walls.ChildCount(), expectedWalls);
        for(int i = 0; i < walls.ChildCount(); ++i)
            EXPECT_TRUE(wallNames.count(walls.Child(i).Name())) << walls.Child(i).Name();
        // Each laser head contributes one lens, so counting lenses anywhere under the walls counts
        // beams.
        EXPECT_EQ(CountNamed(walls, "Lens"), expectedLasers);
        EXPECT_EQ(CountNamed(walls, BoardAssets::PUSHER_BASE), expectedPushers);
    }
}

TEST_F(BoardSceneAssemblyTest, BeltsWallsAndLasersPointTheWayTheCodesSay)
{
    // Far edge first. Belts: forward straight, right-into-turn, left-into-back;
    // a one-beam laser on the left edge facing right, a three-beam laser facing
    // back on the far edge, an even pusher facing forward on the near edge.
    SmallLayout layout({{"1fS", "2rR", "1lL"}, {"___", "GR_", "p__"}},
        {{"w1r", "___", "___", "___"}, {"___", "___", "___", "w__"}},
        {{"w3b", "___", "___"}, {"___", "___", "___"}, {"wPf", "___", "___"}});
    // Rows are written far edge first, so z falls as the row index grows. With two tile rows "1fS"
    // becomes tile 0001 and "p__" tile 0200. With three horizontal rows "w3b" becomes 0002_H and
    // "wPf" 0000_H.
    SceneObject* root = BoardSceneAssembly::Build(runtime, layout);
    ASSERT_NE(root, nullptr);
    SceneObject& tiles = *root->FindChild("Tiles");
    SceneObject& walls = *root->FindChild("Walls");

    // Both vectors are world directions of travel: entry is how a robot moves onto the belt, exit
    // how it leaves.
    struct BeltCase {
        const char* tile;
        glm::vec3 entry;
        glm::vec3 exit;
    };
    const BeltCase belts[] = {
        {"0001", {0, 0, 1}, {0, 0, 1}},   // 1fS
        {"0101", {1, 0, 0}, {0, 0, -1}},  // 2rR: moving right, turning right leaves backwards
        {"0201", {-1, 0, 0}, {0, 0, -1}}, // 1lL: moving left, turning left leaves backwards
    };
    for(const BeltCase& belt : belts) {
        SCOPED_TRACE(belt.tile);
        SceneObject* tile = tiles.FindChild(belt.tile);
        ASSERT_NE(tile, nullptr);
        // The model's own +Z is the way a robot enters; its exit edge is half a tile
        // along the exit direction (+Z for straight belts, +X for the drawn turn).
        EXPECT_NEAR(glm::dot(tile->TransformDirection({0, 0, 1}), belt.entry), 1.0f, 1e-4f);
        // Equal entry and exit directions mean a straight belt, which picks the local edge that
        // the next line transforms.
        bool straight = belt.entry == belt.exit;
        // TransformPoint applies scale as well as rotation, so a mirrored turn ends up on the
        // other side. For tile 0101 local +Z points to world +X and local +X to world -Z, which
        // puts the exit edge at (1, 0, 0.5), half a tile back from (1, 0, 1).
        glm::vec3 exitEdge = tile->TransformPoint(straight ? glm::vec3(0, 0, 0.5f) : glm::vec3(0.5f, 0, 0));
        EXPECT_LT(glm::length(exitEdge - tile->Position() - 0.5f * belt.exit), 1e-4f);
    }
    // A left turn is the right-turn model mirrored by a negative x scale. Checking the sign on
    // both turns shows that only the left one is flipped.
    EXPECT_LT(tiles.FindChild("0201")->LocalScale().x, 0.0f);
    EXPECT_GT(tiles.FindChild("0101")->LocalScale().x, 0.0f);

    // Position and facing are in world space; lasers is the number of heads expected directly
    // under the wall.
    struct WallCase {
        const char* wall;
        glm::vec3 position;
        glm::vec3 facing;
        int lasers;
    };
    // A wall stands half a tile below its cell index on the axis it blocks: 0300_V is at x = 3 -
    // 0.5 = 2.5, and 0002_H at z = 2 - 0.5 = 1.5.
    const WallCase wallCases[] = {
        {"0001_V", {-0.5f, 0, 1}, {1, 0, 0}, 1},
        {"0300_V", {2.5f, 0, 0}, {-1, 0, 0}, 0},  // plain wall on the right edge faces in
        {"0002_H", {0, 0, 1.5f}, {0, 0, -1}, 3},
        {"0000_H", {0, 0, -0.5f}, {0, 0, 1}, 0},
    };
    for(const WallCase& c : wallCases) {
        SCOPED_TRACE(c.wall);
        SceneObject* wall = walls.FindChild(c.wall);
        ASSERT_NE(wall, nullptr);
        EXPECT_LT(glm::length(wall->Position() - c.position), 1e-4f);
        EXPECT_NEAR(glm::dot(wall->TransformDirection({0, 0, 1}), c.facing), 1.0f, 1e-4f);
        std::vector<float> offsets;
        for(int i = 0; i < wall->ChildCount(); ++i) {
            SceneObject& head = wall->Child(i);
            // Only laser heads have a lens as a child, so the wall's other children are passed
            // over.
            if(!head.FindChild("Lens"))
                continue;
            // Measured in the wall's own space, so the same height and spacing hold whichever way
            // the wall is turned.
            glm::vec3 local = wall->InverseTransformPoint(head.Position());
            EXPECT_NEAR(local.y, 0.4f, 1e-4f);
            EXPECT_NEAR(glm::dot(head.Forward(), c.facing), 1.0f, 1e-4f);
            offsets.push_back(local.x);
        }
        // Must stop the test on a mismatch, since the checks below index three offsets.
        ASSERT_EQ(int(offsets.size()), c.lasers);
        if(c.lasers == 3) {
            // Order counts here: the heads are expected as children from local -x to +x, 0.15
            // apart around the wall's centre.
            EXPECT_NEAR(offsets[0], -0.15f, 1e-4f);
            EXPECT_NEAR(offsets[1], 0.0f, 1e-4f);
            EXPECT_NEAR(offsets[2], 0.15f, 1e-4f);
        }
    }
    // The pusher lights the even registers: the second of its lights.
    SceneObject* pusher = walls.FindChild("0000_H");
    EXPECT_EQ(CountNamed(*pusher, BoardAssets::PUSHER_BASE), 1);
}

// Builds boards with and without their frames and counts the pieces by template name, then checks
// which model the left-edge walls use.
TEST_F(BoardSceneAssemblyTest, FrameFollowsTheBoardSizeAndFlags)
{
    struct Case {
        const char* layout;
        bool lower;
        bool upper;
        int wholeNearFar;  // whole-side pieces on the near and far sides, per kind
        int singleNearFar;
        int pillars;
        const char* wall;  // the template of the left edge walls
    };
    // In these cases the near and far sides are made either of whole pieces, one for each side, or
    // of single ones, never a mixture. The bare board has neither, and no pillars.
    const Case cases[] = {
        {"Chess", true, true, 2, 0, 4, BoardAssets::SIDE_WALL},
        {"PandorasBox", true, true, 0, 20, 4, BoardAssets::SIDE_WALL},
        {"Chess", false, false, 0, 0, 0, BoardAssets::THIN_WALL},
    };
    for(const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + (c.upper ? " framed" : " bare"));
        std::unique_ptr<BoardConfig> layout = CreateLayout(c.layout);
        BoardSceneAssembly::Options options;
        options.createLowerFrame = c.lower;
        options.createUpperFrame = c.upper;
        SceneObject* root = BoardSceneAssembly::Build(runtime, *layout, options);
        ASSERT_NE(root, nullptr);
        // The containers are expected in the bare case too; they are then present but empty.
        SceneObject* pretty = root->FindChild("Pretty");
        ASSERT_NE(pretty, nullptr);
        SceneObject& frame = *pretty->FindChild("Frame");
        SceneObject& upper = *pretty->FindChild("UpperFrame");
        SceneObject& roof = *pretty->FindChild("Roof");
        // One expected number serves the frame, the upper frame and the roof, because each case
        // sets both flags alike.
        EXPECT_EQ(CountChildrenNamedLike(frame, BoardAssets::WALL_FRAME_12), c.wholeNearFar);
        EXPECT_EQ(CountChildrenNamedLike(upper, BoardAssets::WALL_UPPER_FRAME_12), c.wholeNearFar);
        EXPECT_EQ(CountChildrenNamedLike(roof, BoardAssets::WALL_ROOF_12), c.wholeNearFar);
        EXPECT_EQ(CountChildrenNamedLike(frame, BoardAssets::WALL_FRAME), c.singleNearFar);
        EXPECT_EQ(CountChildrenNamedLike(roof, BoardAssets::WALL_ROOF), c.singleNearFar);
        // The two long side pieces are expected whenever the lower frame is on, also where the
        // near and far sides use single pieces.
        int sides = c.lower ? 2 : 0;
        EXPECT_EQ(CountChildrenNamedLike(frame, BoardAssets::WALL_FRAME_16), sides);
        EXPECT_EQ(pretty->FindChild("Pillars")->ChildCount(), c.pillars);
        // The collider does not depend on the frame options: exactly one in each case.
        EXPECT_EQ(CountChildrenNamedLike(*root, BoardAssets::BOARD_COLLIDER), 1);
        // Left-edge walls: side walls only with the upper frame.
        SceneObject& walls = *root->FindChild("Walls");
        for(int i = 0; i < walls.ChildCount(); ++i) {
            SceneObject& wall = walls.Child(i);
            // A left-edge wall has x = 00 and is vertical, as in "0001_V".
            if(wall.Name().substr(0, 2) == "00" && wall.Name().back() == 'V') {
                // Walls are named after their cell, so the name does not reveal the template. The
                // mesh shared with the template does.
                SceneObject* model = runtime.FindTemplate(c.wall);
                ASSERT_NE(model, nullptr);
                ASSERT_NE(wall.GetComponent<MeshFilter>(), nullptr);
                EXPECT_EQ(wall.GetComponent<MeshFilter>()->SharedMesh(), model->GetComponent<MeshFilter>()->SharedMesh());
            }
        }
    }
    // Building a board again replaces the one of the same name.
    int boards = 0;
    // The first and last cases both build Chess in this one runtime, so without the replacement
    // there would be two roots of that name.
    runtime.ForEachObject([&](SceneObject& object) { boards += object.Name() == "Chess"; });
    EXPECT_EQ(boards, 1);
}

// One bad code is enough to reject the board, even next to a valid tile. The caller gets null, the
// log names the reason, and no partly built root stays in the runtime.
TEST_F(BoardSceneAssemblyTest, TileCodeOfNoKindStopsTheBuild)
{
    // Has to exist before the build, so that the message falls within the capture.
    test::LogCapture log;
    SmallLayout layout({{"___", "x__"}}, {{"___", "___", "___"}}, {{"___", "___"}, {"___", "___"}});
    EXPECT_EQ(BoardSceneAssembly::Build(runtime, layout), nullptr);
    EXPECT_TRUE(log.Contains("TileGraphics is null"));
    EXPECT_EQ(runtime.FindObject("SmallLayout"), nullptr);
}

class BoardSceneRenderTest : public test::RenderFixture {};

// Sets up its own clock, runtime and templates, as this fixture does not share those of the
// assembly tests.
TEST_F(BoardSceneRenderTest, AssembledCourseRendersInFewDrawsWithoutGlErrors)
{
    ManualClock clock{0.1};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;
    BoardAssets::RegisterTemplates(runtime);
    SceneRenderer renderer(runtime);
    renderer.Attach();
    runtime.CreateObject("Sun").AddComponent<LightComponent>(Light::Type::DIRECTIONAL);
    SceneObject& eye = runtime.CreateObject("Camera");
    // The rotation must be set before the position, which is computed from Forward().
    eye.SetEulerAngles({60.0f, 0.0f, 0.0f});
    // Backs the camera off 30 units from its target along its own view direction. The target (5.5,
    // 0, 7.5) is the middle of a 12 by 16 grid with cells 0 to 11 and 0 to 15.
    eye.SetPosition(glm::vec3(5.5f, 0.0f, 7.5f) - eye.Forward() * 30.0f);
    eye.AddComponent<CameraComponent>();
    std::unique_ptr<BoardConfig> layout = CreateLayout("Maelstrom");
    BoardSceneAssembly::Options options;
    options.placeFlagsAndAntennas = true;
    ASSERT_NE(BoardSceneAssembly::Build(runtime, *layout, options), nullptr);
    runtime.Run(2);
    EXPECT_TRUE(GraphicsContext::CheckErrors("board"));
    // The board is static: its hundreds of parts merge into one draw per material.
    EXPECT_GT(renderer.StaticDrawCount(), 5);
    // The lower bound above guards against a board that draws almost nothing; this one fails if
    // parts are drawn one by one.
    EXPECT_LT(renderer.GetStatistics().drawCalls, 150);
    // One merge for the whole run: later frames must reuse the merged result and not build it
    // again.
    EXPECT_EQ(renderer.StaticMergeCount(), 1);
}

}  // namespace
}  // namespace gs
