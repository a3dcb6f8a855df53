#pragma once

#include <string>
#include <vector>

#include "model/Vector.h"

namespace gs {

class Board;
class Pawn;

// The rules of one board square in a few bullet lines, as the tile inspector
// shows them: a title and lines chosen by the square's kind (checkpoint,
// priority antenna, workshop, gear, belt, pit, plain), then what else lies on
// it (a home marker, a start boost, a pusher, a wall laser's line of sight).
// The texts speak of "your robot" when there is one person's robot to speak
// of, else in general. The model gives the tile, the boosts, the pushers and
// the lasers; the board view gives what shows on the square.
class TileRulesText {
public:
    // What the board view shows on the square.
    struct Shown {
        // A checkpoint's flag pole stands on it (a checkpoint of this race).
        bool flagPole = false;
        // The priority antenna stands on it.
        bool antenna = false;
        // A player's next-checkpoint marker, and a player's home marker, are on it.
        bool activeCheckpoint = false;
        bool activeHomeMarker = false;
    };
    struct Rules {
        std::string title;
        std::vector<std::string> lines;
    };

    // The rules of the square at `position` of `board`; `yourRobot` is the one
    // person's robot the texts address, or null. A position without a tile gives no title and no lines.
    static Rules For(const Board& board, Vector position, const Pawn* yourRobot, const Shown& shown);
    // The rules as the info strip shows them: the bold title, then one bullet per line.
    static std::string Format(const Rules& rules);
};

}  // namespace gs
