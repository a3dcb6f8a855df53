/*
 * Checks the texts that explain a square of the board, first broadly and then in detail. The broad
 * test builds the courses, sorts each tile with KindOf and compares the title and opening lines
 * with the table in Expected. The detailed test draws a small board and compares complete texts,
 * which depend on the square, on the robot passed in and on the Shown flags that say what is
 * visible there. The last test covers the markup that Format wraps around a title and its lines.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/Layouts.h"
#include "model/Board.h"
#include "model/BoardConstruction.h"
#include "model/Pawn.h"
#include "model/Tiles.h"
#include "model/Utility.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"
#include "ui/TileRulesText.h"

namespace gs {
namespace {

using test::BoardPicture;
using Rules = TileRulesText::Rules;
using Lines = std::vector<std::string>;

// The wording for nobody in particular: it is expected when no robot is passed, in the course test
// as well as in the row for two people playing.
const Lines CHECKPOINT_GENERAL = {
    "You should touch the checkpoints in order.",
    "Touching a active checkpoint is done by ending up on that location after a complete register phase.",
    "Touching a active checkpoint repairs 1 damage."};
const Lines PLAIN = {"Your robot can move across this tile without interference."};
const Lines BELT_REST = {
    "If the robot is moved by this belt to a turning belt, the robot is also turned 90\xC2\xB0.",
    "If the tile you are moved to is not a belt and blocked by e.g. another robot, your robot is not moved."};

// Only the first line depends on the speed. Turning belts expect the same lines as straight ones,
// so the turn shows in their title alone.
Lines Belt(int speed) {
    Lines lines = {"Ending up on this tile moves your robot " + std::to_string(speed) +
                   " tile(s) in the direction of the belt."};
    lines.insert(lines.end(), BELT_REST.begin(), BELT_REST.end());
    return lines;
}

// The kind of a square as the inspector sorts them, and its title and first lines.
struct Kind {
    std::string title;
    Lines lines;
};

// Sorts by asking the board and the tile, not the code under test, and the first match wins. A
// checkpoint or antenna tile counts as one only if the board uses it in the race; otherwise it
// becomes an "unused" kind, which Expected treats as plain.
std::string KindOf(const Board& board, const Tile& tile) {
    const auto& race = board.checkPoints();
    if (const auto* checkpoint = tile.As<CheckpointTile>())
        return std::find(race.begin(), race.end(), checkpoint) != race.end() ? "checkpoint"
                                                                             : "unused checkpoint";
    if (board.antennaTile() == &tile) return "antenna";
    if (tile.Is<AntennaTile>()) return "unused antenna";
    if (tile.Is<ShopTile>()) return "workshop";
    if (tile.Is<GearTile>()) return "gear";
    // Builds the key from turn and speed, for example "turning belt 2" for a belt of speed 2 with
    // `left` or `right` set.
    if (const auto* belt = tile.As<BeltTile>())
        return std::string(belt->left || belt->right ? "turning " : "") + "belt " +
               std::to_string(belt->speed);
    if (tile.Is<PitTile>()) return "pit";
    if (tile.Is<StartTile>()) return "start";
    return "plain";
}

// The keys have to match the strings of KindOf exactly, as the course test looks them up with
// at(), which throws for a kind without an entry. Start tiles and unused checkpoints and antennas
// share the plain text on purpose: a player should see no difference.
const std::map<std::string, Kind>& Expected() {
    static const std::map<std::string, Kind> kinds = {
        {"plain", {"Plain tile", PLAIN}},
        {"start", {"Plain tile", PLAIN}},
        {"unused checkpoint", {"Plain tile", PLAIN}},
        {"unused antenna", {"Plain tile", PLAIN}},
        {"checkpoint", {"Checkpoint tile", CHECKPOINT_GENERAL}},
        {"antenna",
         {"Priority antenna tile",
          {"The robots can move across this tile the same way as over a plain tile.",
           "The distance to this tile sets the priority which the robots moves and shoots in each register "
           "phase."}}},
        {"workshop",
         {"Workshop tile",
          {"Touching a Workshop tile for the first time lets you select an equipment to install in your "
           "robot.",
           "Touching a Workshop tile for the first time repairs 1 damage."}}},
        {"gear",
         {"Gear tile",
          {"Ending up on this tile turns your robot 90\xC2\xB0 in the direction of the arrow."}}},
        {"belt 1", {"Conveyor belt", Belt(1)}},
        {"belt 2", {"Express conveyor belt", Belt(2)}},
        {"turning belt 1", {"Turning Conveyor belt", Belt(1)}},
        {"turning belt 2", {"Turning Express conveyor belt", Belt(2)}},
        {"pit",
         {"Pit tile",
          {"Entering this tile immediately destroys your robot.",
           "Your robot cannot move across this tile in any way without being destroyed."}}},
    };
    return kinds;
}

// Every square of every course, with no robot of the player's to speak of:
// the title and the first lines follow from the square's kind; what else lies
// on the square only adds lines after them.
TEST(TileRulesText, EveryTileKindOfEveryCourse) {
    test::LogCapture log;
    std::set<std::string> seen;
    for (const std::string& course : CourseLayoutNames()) {
        SCOPED_TRACE(course);
        // Seeding again for each course makes its board independent of the courses built before
        // it.
        Utility::SeedSharedGenerators(3, 3);
        std::unique_ptr<BoardConfig> layout = CreateLayout(course);
        ASSERT_TRUE(layout);
        std::unique_ptr<Board> board = BoardConstruction().ConfigureBoard(*layout);
        ASSERT_TRUE(board);
        for (int x = 0; x < board->GetTileSizeX(); ++x)
            for (int z = 0; z < board->GetTileSizeZ(); ++z) {
                const Tile* tile = board->IsTile({x, z}) ? board->Item(x, z) : nullptr;
                if (!tile) continue;
                const std::string kind = KindOf(*board, *tile);
                SCOPED_TRACE(kind + " at " + std::to_string(x) + ":" + std::to_string(z));
                seen.insert(kind);
                TileRulesText::Shown shown;
                // The rules are told what stands on the square instead of finding it out, so the
                // flags have to agree with the kind for the right text to appear.
                shown.flagPole = kind == "checkpoint";
                shown.antenna = kind == "antenna";
                const Rules rules = TileRulesText::For(*board, {x, z}, nullptr, shown);
                const Kind& expected = Expected().at(kind);
                EXPECT_EQ(rules.title, expected.title);
                // Has to stop the test when lines are missing, because the range below would
                // otherwise reach past the end of `rules.lines`.
                ASSERT_GE(rules.lines.size(), expected.lines.size());
                // Compares only as many lines as the kind has, since pushers, lasers and the like
                // may add warnings behind them.
                EXPECT_EQ(Lines(rules.lines.begin(), rules.lines.begin() + long(expected.lines.size())),
                          expected.lines);
            }
    }
    // Without this, a kind that no course contains would pass unchecked. "unused antenna" has an
    // entry in Expected but is not demanded here.
    for (const char* kind : {"plain", "start", "checkpoint", "unused checkpoint", "antenna", "workshop",
                             "gear", "belt 1", "belt 2", "turning belt 1", "turning belt 2", "pit"})
        EXPECT_TRUE(seen.count(kind)) << kind << " on no course";
}

// What the texts say of the player's own robot and of what lies on a square.
TEST(TileRulesText, YourRobotAndWhatLiesOnTheSquare) {
    // The far row has the checkpoints and the workshop; a laser fires along the
    // near row from the wall beside the pusher.
    BoardPicture picture({
        "+----+----+----+----+",
        " c1A^ c2   w1   .    ",
        "+    +    +    +    +",
        " .    .    .    .    ",
        "+----+----+----+----+",
    });
    Board& board = picture.board;
    Pawn& robot = picture.Robot('A');
    // The two flags stand for two pushers on one square: the expected text has one warning for
    // phases 2 and 4 and another for 1, 3 and 5.
    picture.AddPusher(Vector(3, 0), Vector::left(), true, true);
    // The beam runs left from x = 3 along the whole near row, which is why the home tile at {0, 0}
    // expects the laser warning as well.
    picture.AddWallLaser(Vector(3, 0), Vector::left(), 1);
    // The owner's name given here is the one quoted in the workshop row.
    board.AddBoostToTile(BoostAddOn("Anna", "A", Vector(2, 1), Vector::right(), 1));
    TileRulesText::Shown checkpoint;
    checkpoint.flagPole = true;
    // Copied from `checkpoint`, so the flag pole stays set and the two differ only in the active
    // mark.
    TileRulesText::Shown activeCheckpoint = checkpoint;
    activeCheckpoint.activeCheckpoint = true;
    TileRulesText::Shown home;
    home.activeHomeMarker = true;

    struct Case {
        const char* what;
        Vector at;
        // Null means that no single robot is "yours", and the texts fall back to their general
        // wording.
        const Pawn* robot;
        TileRulesText::Shown shown;
        Rules rules;
    };
    // Marks the workshop drawn as w1, so numbers in the picture start at 1 and indices here at 0.
    robot.SetShopVisited(0);
    // The second and third rows ask about the same tile and the same robot, so only the active
    // mark decides between "not active" and "active". The first row has that mark too, but a
    // checkpoint already visited takes precedence over it.
    const Case cases[] = {
        {"a checkpoint your robot has visited",
         {0, 1},
         &robot,
         activeCheckpoint,
         {"Checkpoint tile", {"This checkpoint in allready visted by your robot."}}},
        {"a checkpoint not yet active for your robot",
         {1, 1},
         &robot,
         checkpoint,
         {"Checkpoint tile",
          {"This checkpoint is not active for your robot, you should touch the checkpoints in order.",
           "Touching a active checkpoint is done by ending up on that tile after a complete register "
           "phase."}}},
        {"your robot's next checkpoint",
         {1, 1},
         &robot,
         activeCheckpoint,
         {"Checkpoint tile",
          {"This checkpoint is active for your robot.",
           "Touching a active checkpoint is done by ending up on that location after a complete register "
           "phase.",
           "Touching a active checkpoint repairs 1 damage."}}},
        {"with two people playing, a checkpoint",
         {0, 1},
         nullptr,
         activeCheckpoint,
         {"Checkpoint tile", CHECKPOINT_GENERAL}},
        {"a workshop your robot has used, with a boost on it",
         {2, 1},
         &robot,
         {},
         {"Workshop tile",
          {"Each robot can only use a particular Workhop tile one time.",
           "This tile has a booster which gives an extra push to the owner 'Anna' only."}}},
        {"your home tile",
         {3, 0},
         &robot,
         home,
         {"Plain tile",
          {PLAIN[0],
           "This tile is marked as your home tile. Your robot respawns to this location if it gets "
           "destroyed.",
           "If this location is occupied when respawning, the robot will respawn to a random neighbouring "
           "tile.",
           "Warning! This tile has a Pusher that activates on register phase 2 and 4. Any robot standing on "
           "this "
           "tile at the end of each phase will be pushed one tile.",
           "Warning! This tile has a Pusher that activates on register phase 1, 3 and 5.",
           "WARNING! This tile is in the line of sight of a wall laser. The first robot in the line of sight "
           "at "
           "the end of each register phase receives damage."}}},
        {"a home tile, nobody's in particular",
         {0, 0},
         nullptr,
         home,
         {"Plain tile",
          {PLAIN[0],
           "This tile is marked as a home tile. A robot respawns to this location if it gets destroyed.",
           "If this location is occupied when respawning, the robot will respawn to a random neighbouring "
           "tile.",
           "WARNING! This tile is in the line of sight of a wall laser. The first robot in the line of sight "
           "at "
           "the end of each register phase receives damage."}}},
    };
    // Marks c1 as visited. The rows above hold a pointer to the robot, not a copy, so the change
    // reaches them as long as it comes before the loop.
    robot.SetCptVisited(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rules rules = TileRulesText::For(board, c.at, c.robot, c.shown);
        EXPECT_EQ(rules.title, c.rules.title);
        // Compares the complete list, so the order counts too: the tile's own text, then the home
        // marker, the pushers and the laser.
        EXPECT_EQ(rules.lines, c.rules.lines);
    }
    // The picture is 4 by 2 squares, so {9, 9} lies off the board and has to give an empty title.
    EXPECT_EQ(TileRulesText::For(board, {9, 9}, nullptr, {}).title, "");
}

TEST(TileRulesText, TheStripShowsABoldTitleAndABulletPerLine) {
    // The margin tag appears once, ahead of the first bullet, while the bullet, the indent and the
    // line break repeat for each line.
    EXPECT_EQ(TileRulesText::Format({"Pit tile", {"One.", "Two."}}),
              "<b>Pit tile</b>\n<margin=0.5em>\xE2\x80\xA2<indent=1em>One.</indent>\n"
              "\xE2\x80\xA2<indent=1em>Two.</indent>\n");
}

}  // namespace
}  // namespace gs
