/*
 * Sets up small drawn boards, applies rule calls and checks the outcome, from pushes, card moves
 * and destruction to robot sets, copies, wall lasers and consumables. Most tests build a
 * BoardPicture, act on its board and compare the drawing with an expected picture. Destroyed and
 * finished robots drop out of the drawing, so their fields are checked on the robot itself,
 * fetched by its letter. The lowest row of a picture is z = 0, which makes Vector(0, 0) the bottom
 * left tile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/Board.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;
using test::LogCapture;

// A line of robots pushed from behind: all of it moves or none does.
TEST(BoardMove, PushChains) {
    // One push of A to the right. The fields anchored and destroyed hold a robot's letter or 0 for
    // none, and destroyedAt is read only when destroyed is set.
    struct Case {
        const char* what;
        std::vector<std::string_view> before;
        std::vector<std::string_view> after;
        char anchored;
        bool moved;
        char destroyed;
        Vector destroyedAt;
    } cases[] = {
        {"towards a wall",
         {"+    +    +    +    +    +", " . A> . B> . C> . D>|.", "+    +    +    +    +    +"},
         {"+    +    +    +    +    +", " . A> . B> . C> . D>|.", "+    +    +    +    +    +"},
         0,
         false,
         0,
         {}},
        {"towards a free tile",
         {"+    +    +    +    +    +", " . A> . B> . C> . D> .", "+    +    +    +    +    +"},
         {"+    +    +    +    +    +", " .    . A> . B> . C> . D>", "+    +    +    +    +    +"},
         0,
         true,
         0,
         {}},
        {"over the open edge",
         {"+    +    +    +    +", " . A> . B> . C> . D>", "+    +    +    +    +"},
         {"+    +    +    +    +", " .    . A> . B> . C>", "+    +    +    +    +"},
         0,
         true,
         'D',
         {4, 0}},
        {"into a pit",
         {"+    +    +    +    +    +", " . A> . B> . C> . D> o", "+    +    +    +    +    +"},
         {"+    +    +    +    +    +", " .    . A> . B> . C> o", "+    +    +    +    +    +"},
         0,
         true,
         'D',
         {4, 0}},
        {"against an anchored robot",
         {"+    +    +    +    +    +", " . A> . B> . C> . D> .", "+    +    +    +    +    +"},
         {"+    +    +    +    +    +", " . A> . B> . C> . D> .", "+    +    +    +    +    +"},
         'C',
         false,
         0,
         {}},
        {"against a wall on the board edge",
         {"+    +    +", " . A> . B>|", "+    +    +"},
         {"+    +    +", " . A> . B>|", "+    +    +"},
         0,
         false,
         0,
         {}},
    };
    for (const auto& c : cases) {
        BoardPicture picture(c.before);
        // With C anchored, A and B must stay put too, although the tile beyond D is free.
        if (c.anchored) picture.Robot(c.anchored).holster.Add(std::make_unique<Device_Anchor>());
        const Vector start = picture.Robot('A').position;
        EXPECT_EQ(picture.board.Move(picture.Robot('A'), Vector::right()), c.moved) << c.what;
        EXPECT_EQ(BoardPicture::Draw(picture.board), BoardPicture::Text(c.after)) << c.what;
        // A refused push leaves previousPosition empty; a successful one stores the tile A came
        // from, here (0, 0).
        EXPECT_EQ(picture.Robot('A').previousPosition, c.moved ? std::optional(start) : std::nullopt)
            << c.what;
        if (c.destroyed) {
            // The victim ends on the spot it was pushed to. D goes from (3, 0) to (4, 0), which is
            // a pit on the five-tile board and lies past the edge of the four-tile one.
            const Pawn& victim = picture.Robot(c.destroyed);
            EXPECT_FALSE(victim.IsAlive()) << c.what;
            EXPECT_EQ(victim.position, c.destroyedAt) << c.what;
            EXPECT_EQ(victim.destroyedIndex, 0) << c.what;
            // Destruction alone does not take a robot out of the playing set.
            EXPECT_EQ(picture.board.playingPawns().size(), 4u) << c.what;
        }
    }
}

TEST(BoardMove, CardMovesOfOneRobot) {
    BoardPicture picture({
        "+----+    +    +",
        " . A^ .    o",
        "+    +    +    +",
        " .    .    .",
        "+    +    +    +",
    });
    Board& board = picture.board;
    // Switched on after A was placed, which is why the starting tile (0, 1) is missing from the
    // trail checked below.
    board.recordPawnTrail = true;
    Pawn& a = picture.Robot('A');
    board.PawnMove_FORWARD(a);  // the wall along the far edge
    EXPECT_EQ(a.position, Vector(0, 1));
    EXPECT_FALSE(a.previousPosition);
    // Moving back changes the position but not the heading.
    board.PawnMove_BACK(a);
    EXPECT_EQ(a.position, Vector(0, 0));
    EXPECT_EQ(a.orientation, Vector::forward());
    // The right turn points A along the row, the step takes it to (1, 0), and the left turn
    // restores the old heading.
    board.PawnMove_RTURN(a);
    board.PawnMove_FORWARD(a);
    board.PawnMove_LTURN(a);
    EXPECT_EQ(a.position, Vector(1, 0));
    EXPECT_EQ(a.orientation, Vector::forward());
    board.PawnMove_FORWARD(a);
    board.PawnMove_RTURN(a);
    board.PawnMove_FORWARD(a);  // into the pit
    EXPECT_FALSE(a.IsAlive());
    EXPECT_EQ(a.position, Vector(2, 1));
    // Counts (0, 0), (1, 0), (1, 1) and the pit at (2, 1). The move stopped by the wall adds
    // nothing, while the fall does count.
    EXPECT_EQ(a.traversedTiles, 4);
    // The trail holds every placement into the robot map; the fall into the pit is none.
    EXPECT_EQ(*a.positionTrail, (std::vector<Vector>{{0, 0}, {1, 0}, {1, 1}}));
    // An empty tile prints as "o " and an occupied one as "* ". A was the only robot, so the map
    // is empty after its fall.
    EXPECT_EQ(board.PrintPawnLocationMap(), "o o o \no o o \n");

    // A destroyed robot no longer moves or turns.
    board.PawnMove_UTURN(a);
    board.PawnMove_FORWARD(a);
    // The heading is still the one from the last right turn, so the U-turn had no effect.
    EXPECT_EQ(a.orientation, Vector::right());
    EXPECT_EQ(a.position, Vector(2, 1));
}

// A long race keeps a bounded trail: each position at its latest visit, the
// latest ones in visiting order, as the trail display reads them.
TEST(BoardMove, TheTrailKeepsTheLatestVisitsWithinItsBound) {
    // Large enough for 1500 distinct tiles in rows 2 to 39, which the second loop below needs.
    Board board("Big", 40, 40);
    board.recordPawnTrail = true;
    Pawn pawn("A", "A", Vector(0, 0), Vector::forward());
    std::vector<Vector> everything;
    // Sets the robot into a cell and clears it again, so the map never holds it twice. The full
    // history is kept alongside for comparison. ASSERT_LE inside a lambda ends only that call, so
    // the loops carry on after a failure.
    auto place = [&](Vector position) {
        board.SetPawn(position, &pawn);
        board.SetPawn(position, nullptr);
        everything.push_back(position);
        ASSERT_LE(pawn.positionTrail->size(), Pawn::kMaxTrail);
    };
    // Back and forth between two rows, then a walk over many distinct tiles.
    for (int i = 0; i < 3000; ++i) place(Vector(i % 7, i % 2));
    // Visits 1500 different tiles, the last of them (19, 39). Together with the 14 tiles of the
    // first loop that makes 1514 distinct positions in the history.
    for (int i = 0; i < 1500; ++i) place(Vector(i % 40, 2 + i / 40));
    // Revisits three tiles that the walk has already passed in row 39. They must now count as the
    // latest visits, with (1, 39) at the very end since 499 % 3 is 1.
    for (int i = 0; i < 500; ++i) place(Vector(i % 3, 39));
    // Walks the trail from its end and keeps each position the first time it is met. Visits to P,
    // Q, P give P, Q. This makes a trail that has dropped old duplicates comparable with the full
    // history.
    auto latestFirst = [](const std::vector<Vector>& trail) {
        std::vector<Vector> distinct;
        for (auto it = trail.rbegin(); it != trail.rend(); ++it)
            if (std::find(distinct.begin(), distinct.end(), *it) == distinct.end()) distinct.push_back(*it);
        return distinct;
    };
    const std::vector<Vector> kept = latestFirst(*pawn.positionTrail);
    const std::vector<Vector> all = latestFirst(everything);
    // Without a lower limit, a trail that had thrown away nearly everything would still pass the
    // comparison below.
    ASSERT_GE(kept.size(), Pawn::kMaxTrail / 2 - 1);
    // What was kept must match the front of the full list, so a gap or a swapped pair among the
    // recent visits fails.
    EXPECT_EQ(kept, std::vector<Vector>(all.begin(), all.begin() + static_cast<long>(kept.size())));
    EXPECT_EQ(pawn.positionTrail->back(), everything.back());
}

TEST(BoardMove, DestroyedOrderCountsUpUntilRespawn) {
    BoardPicture picture({
        "+    +    +    +",
        " . A< . B> . C^",
        "+    +    +    +",
    });
    Board& board = picture.board;
    // A board without robots also starts counting at 0.
    EXPECT_EQ(Board("Empty", 2, 2).CalculateNextDestroyedIndex(), 0);
    EXPECT_EQ(board.CalculateNextDestroyedIndex(), 0);
    // A faces left on the first column and C faces the far edge of a single row, so one step takes
    // each of them off the board.
    board.PawnMove_FORWARD(picture.Robot('A'));
    board.PawnMove_FORWARD(picture.Robot('C'));
    EXPECT_EQ(picture.Robot('A').destroyedIndex, 0);
    EXPECT_EQ(picture.Robot('C').destroyedIndex, 1);
    EXPECT_EQ(picture.Robot('C').position, Vector(2, 1));

    EXPECT_TRUE(board.RespawnPawn(picture.Robot('A'), {0, 0}, std::nullopt));
    EXPECT_TRUE(board.RespawnPawn(picture.Robot('C'), {2, 0}, Vector::back()));
    // Without a heading in the call, a respawned robot keeps the one it had when destroyed.
    EXPECT_EQ(picture.Robot('A').orientation, Vector::left());
    // Both robots are alive again, so the order starts over at 0 instead of going on with 2.
    EXPECT_EQ(board.CalculateNextDestroyedIndex(), 0);
    EXPECT_EQ(BoardPicture::Draw(board),
              BoardPicture::Text({"+    +    +    +", " . A< . B> . Cv", "+    +    +    +"}));
}

TEST(BoardMove, CustomPlacement) {
    LogCapture log;
    BoardPicture picture({
        "+    +    +",
        " .    .",
        "+    +    +",
        " . A^ . B>",
        "+    +    +",
    });
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    // Placing A on the tile it already stands on only turns it. That is no move, so neither
    // previousPosition nor traversedTiles changes.
    board.PawnMove_Custom(a, {0, 0}, Vector::left());
    EXPECT_EQ(a.orientation, Vector::left());
    EXPECT_FALSE(a.previousPosition);
    EXPECT_EQ(a.traversedTiles, 0);

    // B stands on (1, 0). The refusal covers the heading as well: A still faces left afterwards,
    // not back.
    board.PawnMove_Custom(a, {1, 0}, Vector::back());
    EXPECT_TRUE(log.Contains("Cannot ad-hoc move pawn to allready occupied tile"));
    // Row 5 is off this two-row board, so A stays where it is, in its field and in the map.
    board.PawnMove_Custom(a, {0, 5}, std::nullopt);
    EXPECT_EQ(a.position, Vector(0, 0));
    EXPECT_EQ(a.orientation, Vector::left());
    EXPECT_EQ(board.GetPawn(Vector(0, 0)), &a);

    board.PawnMove_Custom(picture.Robot('B'), {0, 1}, std::nullopt);
    // From (1, 0) to (0, 1) is one column plus one row, hence 2.
    EXPECT_EQ(picture.Robot('B').traversedTiles, 2);
    EXPECT_EQ(BoardPicture::Draw(board),
              BoardPicture::Text({"+    +    +", " . B> .", "+    +    +", " . A< .", "+    +    +"}));
}

TEST(BoardSets, LookupsByUid) {
    LogCapture log;
    BoardPicture picture({"+    +    +", " . A^ . B^", "+    +    +"});
    Board& board = picture.board;
    // Puts one robot in each set, so the lookup by uid has to search both.
    board.FinishPawn(picture.Robot('B'));
    EXPECT_EQ(board.GetPlayingPawn("A"), &picture.Robot('A'));
    EXPECT_EQ(board.GetFinishedPawn("B"), &picture.Robot('B'));
    EXPECT_EQ(board.GetPawn("B"), &picture.Robot('B'));
    // Has to come before the lookups that find nothing, since at least one of those writes to the
    // log.
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0);
    // B exists but is finished, so the search limited to playing robots does not return it.
    EXPECT_EQ(board.GetPlayingPawn("B"), nullptr);
    // Uids are compared with regard to case: "A" exists, "a" does not.
    EXPECT_EQ(board.GetPawn("a"), nullptr);
    EXPECT_TRUE(log.Contains("Board: Pawn a does not exist in set"));
    EXPECT_EQ(board.allPawns(), (std::vector<Pawn*>{&picture.Robot('A'), &picture.Robot('B')}));
}

TEST(BoardSets, KilledPawnsSinceASnapshot) {
    BoardPicture picture({"+    +    +    +", " . A< . B^ . C>", "+    +    +    +"});
    Board& board = picture.board;
    board.PawnMove_FORWARD(picture.Robot('C'));
    // Taken after C has fallen, so the third entry is already false.
    const std::vector<bool> before = board.AlivePawns();
    EXPECT_EQ(before, (std::vector<bool>{true, true, false}));
    board.PawnMove_FORWARD(picture.Robot('A'));
    // C is destroyed as well, but it was so in the snapshot. Only a change from alive to destroyed
    // counts.
    EXPECT_EQ(board.KilledPawns(before), (std::vector<Pawn*>{&picture.Robot('A')}));
    // An empty snapshot has no entry to compare a robot with, and the result is empty even though
    // two robots are destroyed by now.
    EXPECT_TRUE(board.KilledPawns({}).empty());
}

// A robot destroyed by a hit keeps its tile as position; another robot may stand there since.
TEST(BoardSets, RemovingADestroyedRobotLeavesTheRobotOnItsTileAlone) {
    BoardPicture picture({"+    +    +", " . A> . B<", "+    +    +"});
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    b.life = 1;
    // One point of damage uses up B's last life. B is not moved by this, so its position still
    // names (1, 0) while the cell is already free.
    board.DamagePawn(a, &b, 1);
    EXPECT_FALSE(b.IsAlive());
    EXPECT_EQ(b.position, Vector(1, 0));
    EXPECT_EQ(board.GetPawn(Vector(1, 0)), nullptr);
    EXPECT_EQ(a.kills, 1);
    board.PawnMove_FORWARD(a);
    ASSERT_EQ(board.GetPawn(Vector(1, 0)), &a);

    // From here on B's position names a cell that belongs to A. Killing, finishing and deleting B
    // must each leave that cell alone; clearing it by position alone would drop A from the map.
    board.KillPawn(b);
    EXPECT_EQ(board.GetPawn(Vector(1, 0)), &a);
    board.FinishPawn(b);
    EXPECT_EQ(board.GetPawn(Vector(1, 0)), &a);
    // The reference b must not be used after this call.
    board.DeletePawnCompletely(b);
    EXPECT_EQ(board.GetPawn(Vector(1, 0)), &a);
    EXPECT_TRUE(board.finishedPawns().empty());
    EXPECT_EQ(board.playingPawns(), (std::vector<Pawn*>{&a}));
    // A missing target is accepted. The call only has to return.
    board.DamagePawn(a, nullptr, 3);
}

// Robots destroyed over the edge stand one step beyond it; nothing may touch the grid there.
TEST(BoardSets, OffBoardPositionsAreNeverUsedAsCells) {
    LogCapture log;
    BoardPicture picture({"+    +    +", " . A< . B>", "+    +    +"});
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    // A faces left in column 0, so the step ends at x = -1, and that value stays in its position
    // field.
    board.PawnMove_FORWARD(a);
    ASSERT_EQ(a.position, Vector(-1, 0));
    board.KillPawn(a);
    board.FinishPawn(a);
    EXPECT_FALSE(board.Move(a, Vector::right()));
    EXPECT_EQ(board.GetPawn(a.position), nullptr);
    EXPECT_FALSE(board.HasPawn(Vector(2, 0)));
    EXPECT_EQ(board.Item(a.position), nullptr);
    // B stands two tiles further along this line and within range, but a start off the board
    // yields no target.
    EXPECT_EQ(board.FindTarget_includeStart(a.position, Vector::right(), 5), nullptr);
    board.SetPawn({7, 7}, &a);
    EXPECT_EQ(board.GetConsumable(a.position), nullptr);
    // Refused accesses are reported: at least one of the calls above logs an error.
    EXPECT_GT(log.Count(Log::Level::ERROR), 0);
    EXPECT_EQ(BoardPicture::Draw(board), BoardPicture::Text({"+    +    +", " .    . B>", "+    +    +"}));
}

TEST(BoardSets, RefusedPlacementsKeepTheMapSound) {
    LogCapture log;
    BoardPicture picture({"+    +    +", " . A^ .", "+    +    +"});
    Board& board = picture.board;
    // X would share A's tile and Y lies past the two-tile row. Both are refused with a null
    // result.
    EXPECT_EQ(board.AddPawn(std::make_unique<Pawn>("X", "X", Vector(0, 0), Vector::forward())), nullptr);
    EXPECT_EQ(board.AddPawn(std::make_unique<Pawn>("Y", "Y", Vector(2, 0), Vector::forward())), nullptr);
    auto dead = std::make_unique<Pawn>("Z", "Z", Vector(-1, 0), Vector::forward());
    // Set before AddPawn, because only a living robot needs a cell of its own. A destroyed one may
    // join with a position off the board.
    dead->life = 0;
    Pawn* z = board.AddPawn(std::move(dead));
    ASSERT_NE(z, nullptr);
    // An occupied tile and one off the board are both refused, and Z stays destroyed. The free
    // tile below then brings it back.
    EXPECT_FALSE(board.RespawnPawn(*z, {0, 0}, std::nullopt));
    EXPECT_FALSE(board.RespawnPawn(*z, {0, -1}, std::nullopt));
    EXPECT_FALSE(z->IsAlive());
    EXPECT_TRUE(board.RespawnPawn(*z, {1, 0}, std::nullopt));

    // A robot of another board (here the copy's twin of A) cannot be moved or placed here.
    Board copy = board.Copy();
    // The twin shares A's uid and position, so only its identity tells the board that it is a
    // stranger.
    Pawn* twin = copy.GetPlayingPawn("A");
    EXPECT_FALSE(board.Move(*twin, Vector::back()));
    board.PawnMove_Custom(*twin, {0, 0}, std::nullopt);
    EXPECT_EQ(board.GetPawn(Vector(0, 0)), &picture.Robot('A'));
    // Both tiles are taken, by A and by the respawned Z.
    EXPECT_EQ(board.PrintPawnLocationMap(), "* * \n");
}

TEST(BoardSets, PlacementOrder) {
    BoardPicture picture({
        "+    +    +    +    +    +    +",
        " c1A^ . B^ . C^ . D^ . E^ . F^",
        "+    +    +    +    +    +    +",
    });
    Board& board = picture.board;
    auto& a = picture.Robot('A');
    auto& b = picture.Robot('B');
    auto& c = picture.Robot('C');
    auto& d = picture.Robot('D');
    auto& e = picture.Robot('E');
    auto& f = picture.Robot('F');
    // D reaches the only checkpoint first but leaves the game; B arrives next, then A.
    d.SetCptVisited(0);
    b.SetCptVisited(1);
    a.SetCptVisited(2);
    board.FinishPawn(d);
    // Freezing outweighs the early arrival: D comes last, in place 6, although it was first at the
    // checkpoint.
    board.FreezePawn(d);
    board.FinishPawn(a);
    board.FinishPawn(e);  // E and F are taken out of play without a checkpoint
    board.FinishPawn(b);
    board.FinishPawn(f);
    EXPECT_EQ(d.frozenIndex, 0);

    // Places follow arrival for B and A, then C takes 3 without showing it, as a robot still
    // racing reports -1. E and F follow in the order they finished with 4 and 5. The result lists
    // the playing robot first and then the finished ones in finishing order.
    const auto placement = board.PawnPlacement();
    // Robots still racing take part in the order, so C pushes E and F down a place.
    const std::pair<Pawn*, int> expected[] = {{&c, -1}, {&d, 6}, {&a, 2}, {&e, 4}, {&b, 1}, {&f, 5}};
    ASSERT_EQ(placement.size(), std::size(expected));
    size_t i = 0;
    for (const auto& [pawn, place] : placement) {
        EXPECT_EQ(pawn, expected[i].first) << i;
        EXPECT_EQ(place, expected[i].second) << pawn->name;
        ++i;
    }
}

TEST(BoardSets, FrozenOrderCountsFrozenRobots) {
    BoardPicture picture({"+    +    +", " . A^ . B^", "+    +    +"});
    Board& board = picture.board;
    // B is finished and frozen before A, so the indices show the order of freezing and not that of
    // the letters.
    board.FinishPawn(picture.Robot('B'));
    board.FreezePawn(picture.Robot('B'));
    board.FinishPawn(picture.Robot('A'));
    board.FreezePawn(picture.Robot('A'));
    EXPECT_EQ(picture.Robot('B').frozenIndex, 0);
    EXPECT_EQ(picture.Robot('A').frozenIndex, 1);
    EXPECT_TRUE(picture.Robot('A').frozen);
}

TEST(BoardCopy, CopiesChangeApartFromTheirSource) {
    BoardPicture picture({
        "+    +    +    +",
        " . A> . B> o",
        "+    +    +    +",
        " . C^ .    .",
        "+    +    +    +",
    });
    Board& board = picture.board;
    board.recordPawnTrail = true;
    picture.Robot('A').holster.Add(std::make_unique<Device_Shield>());
    board.AddBoostToTile(BoostAddOn("C", "C", {0, 1}, Vector::forward(), 2));
    const std::string before = BoardPicture::Draw(board);

    Board copy = board.Copy();
    EXPECT_EQ(copy.name, "BoardCopy");
    // The source records trails, but the copy starts with recording off.
    EXPECT_FALSE(copy.recordPawnTrail);
    EXPECT_NE(copy.BoardId(), board.BoardId());
    // Tiles are shared: both boards return the same pointer. Robots are not, as the differing
    // address of A below shows.
    EXPECT_EQ(copy.Item(1, 1), board.Item(1, 1));
    EXPECT_EQ(copy.boostAddOns(), board.boostAddOns());
    Pawn* a = copy.GetPlayingPawn("A");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, &picture.Robot('A'));

    copy.PawnMove_FORWARD(*a);  // pushes B into the pit
    // The damage meets the copy's own shield. The source's A must still have its 3 points below,
    // which shows that the holster's devices are duplicated too.
    a->TakeDamage(2, 0);
    // Finishing C clears its cell in the copy only, so the expected lower row is empty here while
    // the source still shows C.
    copy.FinishPawn(*copy.GetPlayingPawn("C"));
    EXPECT_EQ(BoardPicture::Draw(copy),
              BoardPicture::Text({"+    +    +    +", " .    . A> o", "+    +    +    +", " .    .    .",
                                  "+    +    +    +"}));
    EXPECT_EQ(BoardPicture::Draw(board), before);
    EXPECT_TRUE(picture.Robot('B').IsAlive());
    EXPECT_EQ(picture.Robot('A').holster.TakeShieldPoints(), 3);
    EXPECT_EQ(board.playingPawns().size(), 3u);
    EXPECT_TRUE(board.finishedPawns().empty());
    // Recording is on for the source, yet nothing was placed there after the switch, so an entry
    // would have to come from the copy's moves.
    EXPECT_TRUE(picture.Robot('A').positionTrail->empty());

    // A copy of a copy keeps the finished robot finished and off the map.
    Board second = copy.Copy();
    EXPECT_EQ(second.finishedPawns().size(), 1u);
    EXPECT_EQ(BoardPicture::Draw(second), BoardPicture::Draw(copy));
}

TEST(BoardCopy, CopyFromReusesTheScratchBoardsRobots) {
    BoardPicture picture({"+    +    +    +", " . A> . B^ . C<", "+    +    +    +"});
    Board scratch = picture.board.Copy();
    // Remembers the scratch board's robots by address, to compare them after CopyFrom.
    const std::vector<Pawn*> robots = scratch.playingPawns();
    // A pushes B, and B pushes C over the edge. The scratch board then differs in positions, in a
    // destroyed robot and, after the next line, in its sets.
    scratch.PawnMove_FORWARD(*robots[0]);
    scratch.FinishPawn(*robots[2]);
    scratch.CopyFrom(picture.board);
    // The same objects in the same order: CopyFrom overwrites the existing robots and takes C back
    // from finished to playing. Pointers into the scratch board stay usable.
    EXPECT_EQ(scratch.playingPawns(), robots);
    EXPECT_EQ(BoardPicture::Draw(scratch), BoardPicture::Draw(picture.board));
    EXPECT_TRUE(scratch.finishedPawns().empty());

    // Building on a board that copies share is refused.
    LogCapture log;
    // The scratch board is still alive and uses the same tiles, so an edit here would change it as
    // well.
    EXPECT_EQ(picture.board.EditTile({0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("shared with its copies"));
}

TEST(BoardShots, WallLaserHitsTheFirstRobotOnItsLine) {
    BoardPicture picture({
        "+    +    +    +    +",
        " .    . A^ .    . B^",
        "+    +    +    +    +",
        " .    .    . C^|.",
        "+    +    +    +    +",
    });
    Board& board = picture.board;
    Wall* laser = picture.AddWallLaser({0, 1}, Vector::right(), 3);
    // The wall between (2, 0) and (3, 0) stands directly in front of this laser, so its shot never
    // reaches C.
    Wall* blocked = picture.AddWallLaser({3, 0}, Vector::left(), 1);
    ASSERT_EQ(board.wallShooters().size(), 2u);
    Pawn& a = picture.Robot('A');
    a.holster.Add(std::make_unique<Device_Shield>());
    a.holster.Add(std::make_unique<Device_Shield>());

    EXPECT_EQ(laser->GetWeapon()->Shoot(board, *laser, true), &a);
    // Two shields hold 6 points and the shot takes 3 of them, leaving 3 and A's life untouched.
    EXPECT_EQ(a.life, 9);
    EXPECT_EQ(a.holster.TakeShieldPoints(), 3);
    EXPECT_EQ(blocked->GetWeapon()->Shoot(board, *blocked, true), nullptr);
    // With the start left out, range 1 looks only at (1, 0). Range 2 adds (2, 0), where C stands.
    EXPECT_EQ(board.FindTarget_excludeStart({0, 0}, Vector::right(), 1), nullptr);
    EXPECT_EQ(board.FindTarget_excludeStart({0, 0}, Vector::right(), 2), &picture.Robot('C'));
    // Even with unlimited range the search ends at the board's edge.
    EXPECT_EQ(board.FindTarget_excludeStart({1, 0}, Vector::left(), Weapon::infinite), nullptr);
    // C stands on the starting tile and is skipped, and the only tile beyond it is empty. The
    // variant that includes the start finds C even with range 0.
    EXPECT_EQ(board.FindTarget_excludeStart({2, 0}, Vector::forward(), Weapon::infinite), nullptr);
    EXPECT_EQ(board.FindTarget_includeStart({2, 0}, Vector::forward(), 0), &picture.Robot('C'));

    // A hit the shields cannot hold destroys the robot and clears its cell.
    a.life = 2;
    // The first shot uses up the remaining 3 shield points, the second takes 3 from a life of 2
    // and destroys A.
    for (int shot = 0; shot < 2; ++shot) laser->GetWeapon()->Shoot(board, *laser, true);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_EQ(board.GetPawn(Vector(1, 1)), nullptr);
    EXPECT_EQ(laser->Kills(), 1);
    // Three shots of 3 each. Damage caught by the shields counts, and the last shot counts in full
    // although A had only 2 left.
    EXPECT_EQ(laser->DamageGiven(), 9);
    // A no longer blocks the row, so the beam goes on to B at (3, 1).
    EXPECT_EQ(laser->GetWeapon()->Shoot(board, *laser, true), &picture.Robot('B'));
}

// A consumable kind of the tests' own: it leaves a mark on the robot that ends a register on it.
class TestMarker : public Consumable {
public:
    TestMarker() : Consumable("Marker", "marks robots") {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<TestMarker>(*this); }
    std::string_view GetCardSymbol() const override { return "DummyPrefab"; }
    bool Play(Board&, Pawn&) override { return false; }
    // Changes only the robot, never the marker itself, so one const object can serve several
    // boards. The counter gives the test something to read.
    void Activate(Board&, Pawn& pawn) const override { ++pawn.inShoopingQueue; }
};

TEST(BoardShots, ConsumablesLieOnTilesAndAreSharedByCopies) {
    LogCapture log;
    BoardPicture picture({"+    +    +", " . A^ .", "+    +    +"});
    Board& board = picture.board;
    auto marker = std::make_shared<const TestMarker>();
    EXPECT_TRUE(board.SetConsumable({1, 0}, marker));
    // The tile already holds a marker. The pointer check below confirms that the first one stayed.
    EXPECT_FALSE(board.SetConsumable({1, 0}, std::make_shared<const TestMarker>()));
    // A tile off the board and a null consumable are both refused.
    EXPECT_FALSE(board.SetConsumable({2, 0}, marker));
    EXPECT_FALSE(board.SetConsumable({0, 0}, nullptr));
    EXPECT_EQ(board.GetConsumable({1, 0}), marker.get());
    EXPECT_EQ(board.GetConsumable({0, 0}), nullptr);
    EXPECT_EQ(board.GetConsumable({5, 0}), nullptr);

    Board copy = board.Copy();
    EXPECT_EQ(copy.GetConsumable({1, 0}), marker.get());
    // The copy drops its own reference to the marker. The source still finds the same object on
    // that tile.
    copy.RemoveConsumable({1, 0});
    // Removing something from a position off the board has no effect.
    copy.RemoveConsumable({-1, 0});
    EXPECT_EQ(copy.GetConsumable({1, 0}), nullptr);
    EXPECT_EQ(board.GetConsumable({1, 0}), marker.get());
    // The marker still works after the copy has let go of it.
    board.GetConsumable({1, 0})->Activate(board, picture.Robot('A'));
    EXPECT_EQ(picture.Robot('A').inShoopingQueue, 1);
}

}  // namespace
}  // namespace gs
