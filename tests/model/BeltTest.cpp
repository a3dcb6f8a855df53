/*
 * Checks belt movement by drawing a small board as text, running the belts and drawing the board
 * again. A belt step makes two passes, speed 2 and then speed 1, and the turns at curves must
 * follow the move of their own pass before the next one starts. Most cases sit in one table of
 * pictures before and after the step. The remaining tests call single operations to pin down what
 * they return, which turns are dropped and how blocked robots are sorted out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Board.h"
#include "tests/support/LogCapture.h"
#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// The belt step of a register: the express pass, then the pass of every belt,
// each followed by the turns at curves.
void RunBelts(Board& board) {
    // Express belts take part in both passes and normal belts only in the second. In the table
    // below, an express robot in the first column therefore ends in the third.
    for (int speed = 2; speed >= 1; --speed) {
        board.MoveBelts(speed);
        board.TurnPawnOnBelt(speed);
    }
}

std::string Destroyed(const Board& board) {
    std::string letters;
    // Fallen robots stay in the playing list, so they can be gathered here by their uid. The
    // letters come in the order of that list.
    for (const Pawn* pawn : board.playingPawns())
        if (!pawn->IsAlive()) letters += pawn->uid;
    return letters;
}

TEST(Belts, OneBeltStep) {
    // In the pictures a small b is a normal belt and a capital B an express one, with an arrow for
    // its direction. The letters l and r are curves to the left and right, with a capital for
    // express, o is a pit, a dot is a plain tile and a bar is a wall. A robot is a capital letter
    // followed by the arrow it faces.
    struct Case {
        const char* what;
        std::vector<std::string_view> before;
        std::vector<std::string_view> after;
        std::string destroyed;
    } cases[] = {
        {"a queue on a straight belt advances as one",
         {"+    +    +    +    +    +", " b>A^ b>B^ b>C^ .    .", "+    +    +    +    +    +"},
         {"+    +    +    +    +    +", " b>   b>A^ b>B^ . C^ .", "+    +    +    +    +    +"},
         ""},
        {"two exits into one free tile: both stay, and so does the robot queued behind",
         {"+    +    +    +    +", " b>C^ b>A^ .    b<B^", "+    +    +    +    +"},
         {"+    +    +    +    +", " b>C^ b>A^ .    b<B^", "+    +    +    +    +"},
         ""},
        {"a queue behind a robot blocked by a wall stays",
         {"+    +    +    +", " b>A^ b>B^|.", "+    +    +    +"},
         {"+    +    +    +", " b>A^ b>B^|.", "+    +    +    +"},
         ""},
        {"a belt never pushes a robot standing off the belts",
         {"+    +    +    +", " b>A^ b>B^ . C^", "+    +    +    +"},
         {"+    +    +    +", " b>A^ b>B^ . C^", "+    +    +    +"},
         ""},
        {"an express robot waits behind a normal belt, then both move in the normal pass",
         {"+    +    +    +", " B>A^ b>B^ .", "+    +    +    +"},
         {"+    +    +    +", " B>   b>A^ . B^", "+    +    +    +"},
         ""},
        {"express belts move twice",
         {"+    +    +    +", " B>A> B>   .", "+    +    +    +"},
         {"+    +    +    +", " B>   B>   . A>", "+    +    +    +"},
         ""},
        {"over the open edge the robot falls",
         {"+    +    +", " .    b>A^", "+    +    +"},
         {"+    +    +", " .    b>", "+    +    +"},
         "A"},
        {"a wall on the edge holds the robot",
         {"+    +    +", " .    b>A^|", "+    +    +"},
         {"+    +    +", " .    b>A^|", "+    +    +"},
         ""},
        {"into a pit",
         {"+    +    +", " b>A^ o", "+    +    +"},
         {"+    +    +", " b>   o", "+    +    +"},
         "A"},
        {"four robots round a closed loop stay",
         {"+    +    +", " b>A^ bvB^", "+    +    +", " b^D^ b<C^", "+    +    +"},
         {"+    +    +", " b>A^ bvB^", "+    +    +", " b^D^ b<C^", "+    +    +"},
         ""},
        {"carried onto a left curve along its entry: a quarter left",
         {"+    +    +", " bvA^ .", "+    +    +", " l>   .", "+    +    +"},
         {"+    +    +", " bv   .", "+    +    +", " l>A< .", "+    +    +"},
         ""},
        {"carried onto a right curve: a quarter right",
         {"+    +    +", " bvA^ .", "+    +    +", " r<   .", "+    +    +"},
         {"+    +    +", " bv   .", "+    +    +", " r<A> .", "+    +    +"},
         ""},
        {"carried along a curve and on: turned once",
         {"+    +    +", " BvA^ .", "+    +    +", " L>   .", "+    +    +"},
         {"+    +    +", " Bv   .", "+    +    +", " L>   . A<", "+    +    +"},
         ""},
        {"carried onto an express curve, then blocked in the normal pass: turned once",
         {"+    +    +", " BvA^ .", "+    +    +", " L>   . B^", "+    +    +"},
         {"+    +    +", " Bv   .", "+    +    +", " L>A< . B^", "+    +    +"},
         ""},
        {"carried by an express belt onto a normal curve: turned in that pass",
         {"+    +    +", " BvA^ .", "+    +    +", " l>   . B^", "+    +    +"},
         {"+    +    +", " Bv   .", "+    +    +", " l>A< . B^", "+    +    +"},
         ""},
        {"entering a curve across its entry is no turn",
         {"+    +    +    +", " b>A^ l<   .", "+    +    +    +"},
         {"+    +    +    +", " b>   l<A^ .", "+    +    +    +"},
         ""},
    };
    for (const auto& c : cases) {
        BoardPicture picture(c.before);
        RunBelts(picture.board);
        // A picture shows that a robot is gone but not why, so the check of the destroyed letters
        // goes with it. Where a robot merely stays, the two pictures are equal and the letters are
        // empty.
        EXPECT_EQ(BoardPicture::Draw(picture.board), BoardPicture::Text(c.after)) << c.what;
        EXPECT_EQ(Destroyed(picture.board), c.destroyed) << c.what;
    }
}

TEST(Belts, MoveResultListsTheUncontestedRobots) {
    BoardPicture picture({"+    +    +    +    +", " b>C^ b>A^ .    b<B^", "+    +    +    +    +"});
    Board& board = picture.board;
    // A robot on a normal belt belongs to pass 1 only, so the same board gives an empty list for
    // speed 2.
    EXPECT_EQ(board.PawnOnBelts(1),
              (std::vector<Pawn*>{&picture.Robot('C'), &picture.Robot('A'), &picture.Robot('B')}));
    EXPECT_TRUE(board.PawnOnBelts(2).empty());
    // A and B both head for the free tile, so neither is in the result. C heads for the tile under
    // A, which nobody else wants, and is listed although it stays queued behind A, as the same
    // picture in the table shows. The result is thus no list of robots that changed tiles.
    EXPECT_EQ(board.MoveBelts(1), std::vector<Pawn*>{&picture.Robot('C')});
}

TEST(Belts, ALongQueueMovesWhole) {
    // Twelve robots on one belt with a free tile ahead: every one of them moves.
    std::string row, after, edge;
    // Each piece is five characters wide to keep the columns in line. After the step tile 0 is
    // empty and tile x holds the letter that stood on x - 1, so tile 1 holds A. The twelfth robot,
    // L, ends on the plain tile added after the loop.
    for (int x = 0; x < 12; ++x) {
        row += std::string(" b>") + static_cast<char>('A' + x) + "^";
        after += x == 0 ? std::string(" b>  ") : std::string(" b>") + static_cast<char>('A' + x - 1) + "^";
        edge += "+    ";
    }
    row += " .";
    after += " . L^";
    edge += "+    +";
    BoardPicture picture({edge, row, edge});
    RunBelts(picture.board);
    EXPECT_EQ(BoardPicture::Draw(picture.board), BoardPicture::Text({edge, after, edge}));
}

TEST(Belts, OnlyABeltMoveTurnsARobot) {
    // A robot walking off a belt onto a curve by its own card is not turned by the belt.
    BoardPicture picture({"+    +    +", " bvAv .", "+    +    +", " l>   . B^", "+    +    +"});
    Board& board = picture.board;
    // The card takes A onto the curve along its entry, where a belt move would have turned it. B
    // blocks the exit of the curve, so A is still on it after both passes and its facing can be
    // compared.
    board.PawnMove_FORWARD(picture.Robot('A'));
    RunBelts(board);
    EXPECT_EQ(BoardPicture::Draw(board),
              BoardPicture::Text({"+    +    +", " bv   .", "+    +    +", " l>Av . B^", "+    +    +"}));

    // Turns belong to the pass that moved the robot: the turns of another pass, or a
    // second call, turn nothing.
    BoardPicture again({"+    +    +", " bvA^ .", "+    +    +", " l>   .", "+    +    +"});
    again.board.MoveBelts(1);
    // Asking for the turns of pass 2 discards those waiting from pass 1, so the call after it
    // finds nothing to turn. This is why RunBelts must not put another pass between a move and its
    // turns.
    again.board.TurnPawnOnBelt(2);
    again.board.TurnPawnOnBelt(1);
    EXPECT_EQ(again.Robot('A').orientation, Vector::forward());
    BoardPicture twice({"+    +    +", " bvA^ .", "+    +    +", " l>   .", "+    +    +"});
    twice.board.MoveBelts(1);
    twice.board.TurnPawnOnBelt(1);
    // The first call turned A from forward to left. If the list of moved robots survived that
    // call, this one would turn A on to back.
    twice.board.TurnPawnOnBelt(1);
    EXPECT_EQ(twice.Robot('A').orientation, Vector::left());
}

TEST(Belts, ResolutionLeavesRobotsThatCannotBeDecided) {
    test::LogCapture log;
    BoardPicture picture({"+    +    +    +", " b>A^ b>B^ . C^", "+    +    +    +"});
    Board& board = picture.board;
    Pawn& a = picture.Robot('A');
    Pawn& b = picture.Robot('B');
    // B waits for nobody: blocked by C on a plain tile. A waits behind B until B is decided.
    std::vector<Pawn*> valid{&a, &b};
    std::vector<Pawn*> invalid;
    board.ResolveValidBeltMoves(valid, invalid);
    EXPECT_TRUE(valid.empty());
    // The order shows how the decision spreads. B is settled first because C does not move, and
    // only then is it known that A has to stay too.
    EXPECT_EQ(invalid, (std::vector<Pawn*>{&b, &a}));

    // A robot that no belt carries is an impossible state: logged and left waiting.
    std::vector<Pawn*> stray{&picture.Robot('C')};
    invalid.clear();
    // C stands on a plain tile, so no rule can settle it. The call must still return instead of
    // repeating until everyone is decided.
    board.ResolveValidBeltMoves(stray, invalid);
    EXPECT_EQ(stray, std::vector<Pawn*>{&picture.Robot('C')});
    EXPECT_TRUE(log.Contains("Impossible state"));
}

}  // namespace
}  // namespace gs
