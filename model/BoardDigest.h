#pragma once

#include <cstdint>
#include <string>

namespace gs {

class Board;

// A short fingerprint of everything the rules keep on a board: each robot's
// pose, life, race state, damage and kill counts, checkpoints and workshops
// reached and equipment held, the order in which robots left the race, and
// the consumables lying on the tiles. Devices of one online game that reach
// the same board print the same digest, so a log line of it tells whether
// they still agree. It leaves out what differs between devices by nature
// (programming time, trails, the view).
class BoardDigest {
public:
    // The fingerprint (FNV-1a over the state).
    static uint64_t Of(const Board& board);
    // The fingerprint as 16 hexadecimal digits.
    static std::string Text(const Board& board);
};

}  // namespace gs
