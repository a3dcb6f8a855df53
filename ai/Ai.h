#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/Vector.h"

namespace gs {

class Instruction;
class Pawn;
class Tile;

// What the computer players share to judge a board: one register of one robot
// simulated on a board copy, the danger of belts, pits and nearby robots and of
// low life, and text keys for register programs so equal programs are judged
// once. Everything works on the board it is given and changes nothing else.
class Ai {
public:
    // A register program: one card per register.
    using Program = std::vector<Instruction*>;

    virtual ~Ai() = default;

    // Both belt passes: for each speed from the fastest down to 1, move the belts and turn at curves.
    static void MoveBelts(Board& board);
    // One register of one robot: its card (when given), boosts, belts, pushers of the
    // register, gears and the wall lasers. Other robots play nothing.
    static void MovePawn(Board& board, Pawn& pawn, Instruction* instruction, int instructionIndex);
    // How likely the belts carry the robot to its death, in [0, 1], judged by three escapes.
    static float CalculateDeathByBeltRisk(const Board& board, const Pawn& pawn);
    // The same, using `scratch` (any board) for the trial copies so nothing is allocated.
    static float CalculateDeathByBeltRisk(const Board& board, const Pawn& pawn, Board& scratch);
    // The danger of a pit or the edge within `length` tiles from `tile` in `direction`.
    static float CalculateNeighbourRisk(const Board& board, const Tile* tile, Vector direction, int length,
                                        int iterations);
    // The other playing robots at most `distance` (Manhattan) from `tile`.
    static int NumberOfCloseEnemies(const Board& board, const Pawn& pawn, const Tile* tile, int distance);
    // The danger of being pushed into a pit or off the board by robots nearby.
    static float CalculateCloseEnemiesRisk(const Board& board, const Pawn& pawn);
    // The risk of low life: 29 - life - 4 * min(life, 5).
    static float CalculateLifeRisk(int life);
    // The names of the program's cards concatenated ("ForwardLTurnBack").
    static std::string RegisterToString(const Program& program);
    // One program per distinct key, in the order keys first occur; the kept program of a key
    // is the last one with that key.
    static std::vector<Program> CalculateUniquePermutations(const std::vector<Program>& permutations);

    // Board copies stored by program prefix, for printing a puzzle's path.
    class BoardStore {
    public:
        // Stores a copy of `board` under the empty key.
        explicit BoardStore(const Board& board);
        // Stores a copy of `board` under `key`; a key stored twice keeps the first (logged).
        void Add(const std::string& key, const Board& board);
        // Finds the longest stored prefix of the card sequence: sets `key`, `index` and
        // `board` (a fresh copy of the stored board).
        void CalculateBoard(const Program& instructions);

        std::map<std::string, Board> boardStore;
        // The board of the last lookup; none before the first.
        std::optional<Board> board;
        int index = 0;
        std::string key;
    };
};

}  // namespace gs
