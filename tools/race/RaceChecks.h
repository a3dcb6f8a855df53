#pragma once

#include <string>
#include <vector>

namespace gs {

class Board;
class Player;

// The invariants a race checks while it plays: each check gives one line per
// fault it finds, and nothing for a sound state.
namespace RaceChecks {

// The robot map against the robot lists: every living playing robot stands on
// the board, on its own tile, and the map holds exactly those robots.
std::vector<std::string> CheckBoard(const Board& board);

// The player's deck keeps every one of its cards: the cards out of the pile
// are exactly the deck's cards that the player's hand, registers, locked
// registers and cache hold, and neither the hand nor the registers hold a card twice.
std::vector<std::string> CheckDeck(const Player& player, int deckSize);

// A finished race places every robot: the places are 1 to the number of robots, each once.
std::vector<std::string> CheckPlacing(const Board& board);

}  // namespace RaceChecks

}  // namespace gs
