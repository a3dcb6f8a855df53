#include <gtest/gtest.h>

#include "tests/support/model/BoardPicture.h"

namespace gs {
namespace {

using test::BoardPicture;

// The fixture the rule tests stand on: every tile code, walls and robots come
// out as drawn, and drawing the board gives the picture back.
TEST(BoardPicture, BuildsWhatItShowsAndDrawsItBack) {
    const std::vector<std::string_view> lines = {
        "+----+----+----+----+", "|s2A>|o    a    c2  |", "+    +    +----+    +", " b>B^ gl   gr   c1C<",
        "+    +    +    +    +", "|s1   w1   L^   r<Dv",  "+----+    +    +    +",
    };
    BoardPicture picture(lines);
    const Board& board = picture.board;
    ASSERT_EQ(board.GetTileSizeX(), 4);
    ASSERT_EQ(board.GetTileSizeZ(), 3);
    EXPECT_EQ(BoardPicture::Draw(board), BoardPicture::Text(lines));

    EXPECT_TRUE(board.Item(1, 2)->Is<PitTile>());
    ASSERT_EQ(board.startPositions().size(), 2u);
    EXPECT_EQ(board.startPositions()[0]->position, Vector(0, 0));
    EXPECT_EQ(board.startPositions()[1]->index, 2);
    ASSERT_EQ(board.checkPoints().size(), 2u);
    EXPECT_EQ(board.checkPoints()[0]->position, Vector(3, 1));
    EXPECT_EQ(board.checkPoints()[1]->index, 1);
    EXPECT_EQ(board.antennaTile(), board.Item(2, 2));
    EXPECT_EQ(board.shopTiles().front()->index, 0);
    EXPECT_EQ(board.gearTiles().front()->gearRotation, RotationMatrix::left());

    // Belts in scan order: the straight one, the express left curve, the right curve.
    ASSERT_EQ(board.beltTiles().size(), 3u);
    const BeltTile* curveLeft = board.beltTiles()[1];
    EXPECT_EQ(curveLeft->speed, 2);
    EXPECT_EQ(curveLeft->outDirection, Vector::forward());
    EXPECT_EQ(curveLeft->inDirection, Vector::right());
    EXPECT_EQ(curveLeft->left, Vector::right());
    EXPECT_FALSE(curveLeft->right);
    const BeltTile* curveRight = board.beltTiles()[2];
    EXPECT_EQ(curveRight->inDirection, Vector::back());
    EXPECT_EQ(curveRight->right, Vector::back());

    // Links: walls block both tiles they separate, open edges drop off the board.
    EXPECT_TRUE(board.Item(0, 2)->GetNeighbour(Vector::right()).IsObstructed());
    EXPECT_TRUE(board.Item(1, 2)->GetNeighbour(Vector::left()).IsObstructed());
    EXPECT_TRUE(board.Item(2, 2)->GetNeighbour(Vector::back()).IsObstructed());
    EXPECT_TRUE(board.Item(2, 1)->GetNeighbour(Vector::forward()).IsObstructed());
    EXPECT_TRUE(board.Item(0, 1)->GetNeighbour(Vector::left()).IsVoid());
    EXPECT_TRUE(board.Item(3, 0)->GetNeighbour(Vector::back()).IsVoid());
    EXPECT_TRUE(board.Item(0, 0)->GetNeighbour(Vector::back()).IsObstructed());
    EXPECT_TRUE(board.Item(1, 1)->GetNeighbour(Vector::right()).IsMoveable());

    EXPECT_EQ(picture.Robot('D').orientation, Vector::back());
    EXPECT_EQ(board.GetPawn(Vector(0, 1)), &picture.Robot('B'));
    EXPECT_EQ(picture.Robot('A').name, "A");
    EXPECT_EQ(board.playingPawns().size(), 4u);
}

}  // namespace
}  // namespace gs
