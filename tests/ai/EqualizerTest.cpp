/*
 * Checks how robots are ranked by the way they still have to go, and how that ranking turns into
 * start boosts and debug text. Most boards are drawn as text pictures, so the expected distances
 * can be counted by hand; the last test builds full courses and checks only relations between
 * values. Robots takes the pawns off a board, a standing function returns them with distance and
 * lag, and ExpectStandings compares that list place by place, the robot furthest behind first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/EqualizerAi.h"
#include "model/BoardConstruction.h"
#include "tests/ai/CourseFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// The list holds borrowed pointers, so it must not outlive the board it was taken from.
std::vector<const Pawn*> Robots(const Board& board) {
    return std::vector<const Pawn*>(board.playingPawns().begin(), board.playingPawns().end());
}

struct Standing {
    const char* uid;
    float distance;
    // Own remaining way minus the leader's: 14/3 against 8/3 gives 2, and the leader itself has 0.
    float distanceLeader;
};

void ExpectStandings(const EqualizerAi::PawnStatusList& statuses, const std::vector<Standing>& expected) {
    // The loop indexes statuses by the expected places, so a size mismatch has to end here. The
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(statuses.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(statuses[i].pawn->uid, expected[i].uid) << "place " << i;
        EXPECT_FLOAT_EQ(statuses[i].distance, expected[i].distance) << expected[i].uid;
        EXPECT_FLOAT_EQ(statuses[i].distanceLeader, expected[i].distanceLeader) << expected[i].uid;
    }
}

TEST(Equalizer, StartLagsInPlainStepsFurthestFirstAndBoostsBehindTheLeader) {
    // The belt carries towards the checkpoint and the wall cuts B's lane, so the
    // cheapest ways of B and D ride the belt.
    BoardPicture picture({
        "+    +    +    +    +",
        " .    c1   .    .    ",
        "+    +    +    +    +",
        " .    .    b^   .    ",
        "+    +----+    +    +",
        " .    .    . C^ . D^ ",
        "+    +    +    +    +",
        " . A^ . B^ .    .    ",
        "+    +    +    +    +",
    });
    const Board& board = picture.board;
    // A walks 4 plain steps; B, C and D step onto the belt, which charges 2 instead of 3.
    const EqualizerAi::PawnStatusList statuses = EqualizerAi::PawnPositionStatusStart(board, Robots(board));
    // In thirds, a plain step costs 3 and the belt step 2: B takes five steps, 4 * 3 + 2 = 14, D
    // four, 3 * 3 + 2 = 11, and C three, 2 * 3 + 2 = 8. C leads, so A lags by 12/3 - 8/3 = 4/3.
    ExpectStandings(statuses,
                    {{"B", 14.0f / 3, 2}, {"A", 4, 4.0f / 3}, {"D", 11.0f / 3, 1}, {"C", 8.0f / 3, 0}});

    // The standings feed the start boosts as they are: a boost of the rounded lag in
    // front of each robot more than half a step behind.
    BoardConstruction construction;
    construction.ConfigureBoostAddOnsStart(picture.board,
                                           EqualizerAi::PawnPositionStatusStart(board, Robots(board)));
    std::vector<std::string> boosted;
    for (const auto& boost : board.boostAddOns())
        boosted.push_back(boost->ownerUid + std::to_string(boost->speed));
    // The lags 2, 4/3 and 1 round to the speeds 2, 1 and 1; C leads with lag 0 and gets nothing.
    EXPECT_EQ(boosted, (std::vector<std::string>{"B2", "A1", "D1"}));
}

TEST(Equalizer, EqualStartsGiveNoLagAndNoBoost) {
    BoardPicture picture({
        "+    +    +    +",
        " .    c1   .    ",
        "+    +    +    +",
        " .    .    .    ",
        "+    +    +    +",
        " . A^ .    . B^ ",
        "+    +    +    +",
    });
    const EqualizerAi::PawnStatusList statuses =
        EqualizerAi::PawnPositionStatusStart(picture.board, Robots(picture.board));
    // Both robots stand one column and two rows from c1, 1 + 2 = 3 steps. The expected order also
    // pins A before B when the lags are equal.
    ExpectStandings(statuses, {{"A", 3, 0}, {"B", 3, 0}});
    BoardConstruction construction;
    construction.ConfigureBoostAddOnsStart(picture.board, statuses);
    EXPECT_TRUE(picture.board.boostAddOns().empty());
}

TEST(Equalizer, RaceStandingAddsTheLegsStillMissing) {
    BoardPicture picture({
        "+    +    +    +    +",
        " c2   .    .    .    ",
        "+    +    +    +    +",
        " .    .    .    .    ",
        "+    +    +    +    +",
        " .    .    .    c1   ",
        "+    +    +    +    +",
        " . A^ . B^ .    . C^ ",
        "+    +    +    +    +",
    });
    const Board& board = picture.board;
    // From c1 at (3, 1) to c2 at (0, 3) it is 3 + 2 = 5 steps; two checkpoints make one leg.
    EXPECT_EQ(EqualizerAi::CalcluateDistanceBetweenCheckpoints(board), (std::vector<float>{5}));
    // With c1 visited, A is measured to c2, 3 steps up. B is still measured to c1 and adds the
    // leg, 3 + 5 = 8, which is 5 more than A.
    picture.Robot('A').SetCptVisited(0);
    // A leads on checkpoints though B and C stand nearer their targets.
    ExpectStandings(EqualizerAi::PawnPositionStatus(board, Robots(board)),
                    {{"B", 3, 3 + 5 - 3}, {"C", 1, 1 + 5 - 3}, {"A", 3, 0}});
}

TEST(Equalizer, DistanceToATargetOffTheBoardIsZero) {
    BoardPicture picture({
        "+    +    +",
        " c1   . A^ ",
        "+    +    +",
    });
    EXPECT_FLOAT_EQ(EqualizerAi::GetDistanceToTarget(picture.board, {1, 0}, {0, 0}), 1);
    // Column 5 lies past the two columns of the board; the distance is 0, not an error.
    EXPECT_FLOAT_EQ(EqualizerAi::GetDistanceToTarget(picture.board, {1, 0}, {5, 0}), 0);
    EXPECT_FLOAT_EQ(EqualizerAi::GetDistanceToTarget(picture.board, {1, 0}, {-1, -1}), 0);
}

TEST(Equalizer, DebugPrintsOfDistanceAndStanding) {
    BoardPicture picture({
        "+    +    +    +",
        " .    c1   .    ",
        "+    +    +    +",
        " . A^ .    .    ",
        "+    +    +    +",
        " .    .    . B^ ",
        "+    +    +    +",
    });
    EqualizerAi equalizer;
    equalizer.x_target = 0;
    equalizer.z_target = 0;
    test::LogCapture log;
    equalizer.PrintDistanceToTarget(picture.board);
    equalizer.PrintPawnStatus(picture.board);
    std::vector<std::string> lines;
    for (const Log::Line& line : log.lines) lines.push_back(line.text);
    // Positions count from the back of the field: B, 3 steps from c1, is place 0 and trails A,
    // with 2 steps, by 1.
    EXPECT_EQ(lines, (std::vector<std::string>{"A: has 1 to target = 00:00", "B: has 2 to target = 00:00",
                                               "B is at position = 0 and after by 1",
                                               "A is at position = 1 and after by 0"}));
}

TEST(Equalizer, StartStandingsOnACourse) {
    for (const std::string& layout : {std::string("Chess"), std::string("Island"), std::string("Vault")}) {
        auto board = test::CourseBoard(layout, 4);
        ASSERT_TRUE(board) << layout;
        const Vector checkpoint = board->GetCheckPointTileWithIndex(0)->position;
        const EqualizerAi::PawnStatusList statuses =
            EqualizerAi::PawnPositionStatusStart(*board, Robots(*board));
        ASSERT_EQ(statuses.size(), 4u);
        // The list runs from the largest lag down, so the leader is the last entry.
        EXPECT_FLOAT_EQ(statuses.back().distanceLeader, 0) << layout;
        for (size_t i = 0; i < statuses.size(); ++i) {
            const Pawn& pawn = *statuses[i].pawn;
            EXPECT_FLOAT_EQ(statuses[i].distance,
                            EqualizerAi::GetDistanceToTarget(*board, pawn.startPosition, checkpoint));
            // A target off the board would give 0, so a positive value shows that a way was really
            // measured.
            EXPECT_GT(statuses[i].distance, 0) << layout << " " << pawn.uid;
            if (i > 0) {
                EXPECT_GE(statuses[i - 1].distanceLeader, statuses[i].distanceLeader) << layout;
            }
        }
    }
}

}  // namespace
}  // namespace gs
