/*
 * Runs the board builder and the course scene builder in a test scene and compares what they leave
 * there. BoardBuilder puts its decoration under roots named after the layout, with the endings
 * _MakeupFrame and _MakeupBoard, and the helpers find these by name. They copy names, poses and
 * scales into plain values, so that a snapshot taken before a rebuild can be compared with one
 * taken after it. Expected counts of windows and spots are worked out from the layout itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/BoardAssets.h"
#include "model/Utility.h"
#include "platform/render/MeshFilter.h"
#include "tests/view/BoardViewFixture.h"
#include "view/BoardBuilder.h"
#include "view/BoardScenes.h"

namespace gs {
namespace {

using test::SmallLayout;

// What a decoration consists of: every piece's template name, pose and scale.
struct Piece {
    std::string name;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    // Compares every float exactly, with no tolerance: equal seeds have to repeat a pose to the
    // last bit.
    bool operator==(const Piece&) const = default;
};

// Lists the direct children of the root in the order of the tree walk, so a comparison of two
// lists also covers their order. Deeper objects are visited but left out by the parent check. An
// empty filter takes every name, and a missing root gives an empty list.
std::vector<Piece> Pieces(SceneRuntime& runtime, const std::string& rootName, const std::string& only = "") {
    std::vector<Piece> pieces;
    SceneObject* root = runtime.FindObject(rootName);
    if (!root) return pieces;
    root->ForEachInTree([&](SceneObject& object) {
        if (&object != root && object.Parent() == root && (only.empty() || object.Name() == only))
            pieces.push_back({object.Name(), object.Position(), object.Rotation(), object.LocalScale()});
    });
    return pieces;
}

// Unlike Pieces, this counts at any depth below the root, the root included. A missing root gives
// 0.
int CountNamed(SceneRuntime& runtime, const std::string& rootName, const std::string& name) {
    int count = 0;
    if (SceneObject* root = runtime.FindObject(rootName))
        root->ForEachInTree([&](SceneObject& object) { count += object.Name() == name; });
    return count;
}

class BoardBuilderTest : public ::testing::Test {
protected:
    // The component belongs to the scene, and the reference is good for as long as its object
    // lives. Setting the layout's name builds nothing yet; the Makeup calls do that, so a test can
    // change seeds and counts in between.
    BoardBuilder& Builder(const std::string& layout) {
        BoardBuilder& builder = scene.runtime.CreateObject("Tools").AddComponent<BoardBuilder>();
        builder.boardConfigToBuild = layout;
        return builder;
    }

    test::BoardViewScene scene;
};

TEST_F(BoardBuilderTest, TheSameSeedsGiveTheSameDecorationAndAPaperSeedMovesOnlyThePapers) {
    BoardBuilder& builder = Builder("Chess");
    builder.MakeupFrame();
    builder.MakeupBoard();
    const std::vector<Piece> frame = Pieces(scene.runtime, "Chess_MakeupFrame");
    const std::vector<Piece> board = Pieces(scene.runtime, "Chess_MakeupBoard");
    EXPECT_FALSE(builder.lastChange.empty());
    // Stops here if the board was not decorated as expected, since two empty lists would compare
    // equal below.
    ASSERT_EQ(board.size(), 12u);

    builder.MakeupFrame();
    builder.MakeupBoard();
    EXPECT_EQ(Pieces(scene.runtime, "Chess_MakeupFrame"), frame);
    EXPECT_EQ(Pieces(scene.runtime, "Chess_MakeupBoard"), board);

    const std::string paper = BoardAssets::PAPER;
    const std::vector<Piece> papers = Pieces(scene.runtime, "Chess_MakeupBoard", paper);
    const std::vector<Piece> hammers = Pieces(scene.runtime, "Chess_MakeupBoard", BoardAssets::HAMMER);
    const std::vector<Piece> extinguishers =
        Pieces(scene.runtime, "Chess_MakeupBoard", BoardAssets::FIRE_EXTINGUISHER);
    // Only the seed of the papers changes. The hammers and extinguishers must keep their poses,
    // which holds only if the papers' draws do not shift theirs.
    builder.paperSeed = 5;
    builder.MakeupBoard();
    EXPECT_NE(Pieces(scene.runtime, "Chess_MakeupBoard", paper), papers);
    EXPECT_EQ(Pieces(scene.runtime, "Chess_MakeupBoard", BoardAssets::HAMMER), hammers);
    EXPECT_EQ(Pieces(scene.runtime, "Chess_MakeupBoard", BoardAssets::FIRE_EXTINGUISHER), extinguishers);
}

TEST_F(BoardBuilderTest, MorePiecesThanSpotsGiveOnePerSpot) {
    BoardBuilder& builder = Builder("Chess");
    // Chess has 12 x 16 tiles and so at most 180 spots outside the first row, far fewer than 1000.
    // The other kinds are set to 0 so that hammers alone claim the spots.
    builder.N_hammers = 1000;
    builder.N_papers = 0;
    builder.N_fireExtinguisher = 0;
    builder.MakeupBoard();
    std::unique_ptr<BoardConfig> layout = CreateLayout("Chess");
    int spots = 0;
    // A spot is a plain tile outside row 0, which is why z starts at 1.
    for (int x = 0; x < layout->GetTileSizeX(); ++x)
        for (int z = 1; z < layout->GetTileSizeZ(); ++z) spots += layout->IsPlain(Vector(x, z));
    EXPECT_EQ(CountNamed(scene.runtime, "Chess_MakeupBoard", BoardAssets::HAMMER), spots);
    EXPECT_EQ(CountNamed(scene.runtime, "Chess_MakeupBoard", BoardAssets::PAPER), 0);
}

TEST_F(BoardBuilderTest, DoorsLaddersAndWindowsFollowTheBoardSize) {
    struct Case {
        const char* layout;
        int doors;
        int ladders;
    };
    // 12 x 16: the far door and the two side doors; 10 x 16: the side doors only.
    for (const Case& c : {Case{"Chess", 3, 4}, Case{"PandorasBox", 2, 0}}) {
        SCOPED_TRACE(c.layout);
        Builder(c.layout).MakeupFrame();
        const std::string root = std::string(c.layout) + "_MakeupFrame";
        EXPECT_EQ(CountNamed(scene.runtime, root, BoardAssets::GARAGE_DOOR_OPEN), c.doors);
        EXPECT_EQ(CountNamed(scene.runtime, root, BoardAssets::LADDER), c.ladders);
        EXPECT_EQ(CountNamed(scene.runtime, root, BoardAssets::LOUDSPEAKER), 2);

        std::unique_ptr<BoardConfig> layout = CreateLayout(c.layout);
        const int columns = layout->GetTileSizeX(), rows = layout->GetTileSizeZ();
        int windows = 0;
        // A window belongs on each piece of the near and far edge that has no wall. The far edge
        // has the wall index rows, one past the last tile row; there columns 5 and 6 go to the
        // door when the board has at least 12 columns.
        for (int x = 0; x < columns; ++x) {
            windows += !layout->IsWall_H(Vector(x, 0));
            windows += !layout->IsWall_H(Vector(x, rows)) && !(columns >= 12 && (x == 5 || x == 6));
        }
        // Rows 9 and 10 hold the side doors on both boards, so they get no windows. The right edge
        // has the wall index columns.
        for (int z = 0; z < rows; ++z)
            if (z != 9 && z != 10)
                windows += !layout->IsWall_V(Vector(0, z)) + !layout->IsWall_V(Vector(columns, z));
        SceneObject* group = scene.runtime.FindObject(root)->FindChild("Windows");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->ChildCount(), windows);
        EXPECT_NE(group->FindChild("Window_0000_H"), nullptr);
    }

    // 12 columns by 14 rows: the far door at columns 5 and 6, no side doors.
    SmallLayout wide(CodeGrid(14, std::vector<std::string>(12, "___")),
                     CodeGrid(14, std::vector<std::string>(13, "___")),
                     CodeGrid(15, std::vector<std::string>(12, "___")));
    // The far edge of 14 rows lies at z = 14, so that is where the door is asked for.
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(BoardBuilder::HorizontalDoor(wide, {float(x), 0.0f, 14.0f}), x == 5 || x == 6) << x;
    // Rows 9 and 10 exist on this board too, yet hold no door: the side doors depend on the depth
    // of the whole board.
    for (int z = 0; z < 14; ++z) EXPECT_FALSE(BoardBuilder::VerticalDoor(wide, {0.0f, 0.0f, float(z)})) << z;
}

TEST_F(BoardBuilderTest, ACourseSceneLooksTheSameEveryTime) {
    // Builds the course after seeding the shared generators; the tiles and the
    // decoration, and the shared generators' next draw.
    auto build = [&](uint64_t seed) {
        Utility::SeedSharedGenerators(seed, seed);
        BoardScenes::BuildCourse("Island");
        std::vector<Piece> pieces;
        SceneObject& tiles = *scene.runtime.FindObject("Island")->FindChild("Tiles");
        for (int i = 0; i < tiles.ChildCount(); ++i) {
            SceneObject& tile = tiles.Child(i);
            pieces.push_back({tile.Name(), tile.Position(), tile.Rotation(), tile.LocalScale()});
        }
        std::vector<Piece> board = Pieces(scene.runtime, "Island_MakeupBoard");
        pieces.insert(pieces.end(), board.begin(), board.end());
        // The draw after the build shows where the shared generators stand once the course is
        // finished.
        return std::make_pair(pieces, Utility::Random(0, 1 << 30));
    };
    auto first = build(11);
    auto second = build(99);
    EXPECT_EQ(first.first, second.first);
    // The shared generators go on from where they were, not from the course's seed.
    EXPECT_NE(first.second, second.second);
    // Seeding with 11 again repeats the first draw, so the difference above comes from the seeds
    // and not from anything the earlier builds left behind.
    EXPECT_EQ(build(11).second, first.second);
}

}  // namespace
}  // namespace gs
