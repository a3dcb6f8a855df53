#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/Board.h"

namespace gs::test {

// Builds a small Board from a text picture, so that a rule test reads like the
// situation it checks, and draws a board back in the same form for comparing
// the situation afterwards.
//
// The picture is drawn as seen from above, the far edge (highest z) on top.
// Lines alternate between wall lines and tile lines, starting and ending with
// a wall line, so R rows take 2R + 1 lines. A tile line holds, for each column,
// one wall slot ('|' for a wall on the tile's left edge, anything else for
// none) and a four-character cell; a last slot closes the right edge. A wall
// line holds, for each column, a corner (ignored) and four characters, any '-'
// among them meaning a wall along that edge of the tile. Trailing blanks may
// be left out.
//
// A cell is a two-character tile code followed by a robot ("A^": robot A
// heading forward; "  " for no robot). Headings: '^' forward, 'v' back,
// '>' right, '<' left. Robots are named and identified by their letter.
//
//   ". "  plain tile ("  " too)         "o "  pit
//   "s1"  start tile number 1..9         "w1"  workshop 1 (index 0)
//   "c1"  checkpoint 1 (race index 0)    "a "  antenna (the first becomes the board's)
//   "gl"  gear turning left              "gr"  gear turning right
//   "b^"  normal belt carrying forward   "B^"  express belt (speed 2)
//   "l>"  normal belt curving left into its exit '>' ("L>" express)
//   "r>"  normal belt curving right into its exit '>' ("R>" express)
//
// Example: a 3 x 2 board walled along the far edge, robot A on a start tile
// facing right with a wall between it and the pit, robot B on a belt below:
//
//   BoardPicture picture({
//       "+----+----+----+",
//       "|s1A>|o    .    ",
//       "+    +    +    +",
//       " b>B^ gl   c1   ",
//       "+    +    +    +",
//   });
//   picture.board.PawnMove_FORWARD(picture.Robot('A'));
//   EXPECT_EQ(BoardPicture::Draw(picture.board), BoardPicture::Text({...}));
//
// Robots start with the game settings' start life (set to 9 when it is unset).
class BoardPicture {
public:
    explicit BoardPicture(const std::vector<std::string_view>& lines, std::string name = "Picture");

    // The robot drawn with that letter (a test failure when there is none).
    Pawn& Robot(char letter) const;

    // A wall on the edge of `position` opposite `facing`, with lasers firing along `facing`.
    Wall* AddWallLaser(Vector position, Vector facing, int lasers);
    // A wall on the edge of `position` opposite `facing`, pushing along `facing`.
    Wall* AddPusher(Vector position, Vector facing, bool evenPusher, bool oddPusher);

    // The board in picture form: tiles, walls and the robots of the robot map.
    static std::string Draw(const Board& board);
    // Picture lines joined the way Draw joins them, for comparing with it.
    static std::string Text(const std::vector<std::string_view>& lines);

    Board board;

private:
    Wall* AddWall(Vector position, Vector facing, int lasers, bool evenPusher, bool oddPusher);

    std::map<char, Pawn*> robots;
};

}  // namespace gs::test
