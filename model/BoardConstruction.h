#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Board.h"
#include "model/BoardConfig.h"
#include "model/BoostAddOn.h"
#include "model/ClassicGameData.h"
#include "model/Tiles.h"
#include "model/Vector.h"

namespace gs {

class BoardSceneBinding;

// Turns a layout into the playable logical board and puts robots on it. Each
// play manager and the menu backdrop own one. ConfigureBoard makes one tile per
// cell with its four links, the walls with their lasers and pushers, the tile
// lists in scan order (x ascending, then z ascending), the antenna and the
// checkpoints (chosen at random, or taken from the board data of a resumed or
// online game) and the boosts of the board data. The choice operations are
// also offered on their own, for setting up an online match before any board
// exists.
//
// Given a scene binding, the construction hands each tile and wall its view
// object and has the scene put up the antenna tower, the flag poles, the boost
// markers and the robot models; without one it builds the logical board alone.
//
// Layouts and board data are checked before use: a layout that breaks the
// code grammar, board data naming a cell that is no candidate, or a checkpoint
// that no candidate can take gives a log line and no board, never a
// half-built one.
class BoardConstruction {
public:
    // What a saved or online game knows of its board, so that the same board
    // is built again without drawing: the saved classic game's own record.
    using BoardData = ClassicGameData::BoardData;

    // One robot's lag behind the leader at the start, as the start equalizer of
    // the computer players measures it, in the equalizer's order.
    struct LeaderDistance {
        const Pawn* pawn = nullptr;
        float distanceLeader = 0.0f;
    };

    // A construction with no scene, or bound to the scene reached through `binding`
    // (not owned; it must outlive the construction).
    explicit BoardConstruction(BoardSceneBinding* binding = nullptr) : binding(binding) {}

    // Builds the board of a layout, with the antenna, checkpoints and boosts of
    // `boardData` when given. nullptr (logged) for a bad layout, bad board data,
    // or a scene without the board object or one of its tile objects.
    std::unique_ptr<Board> ConfigureBoard(const BoardConfig& boardConfig,
                                          const BoardData* boardData = nullptr);

    // The start cells ordered by start number; equal numbers in scan order.
    static std::vector<Vector> GetStartPositions(const BoardConfig& boardConfig);
    // The seed of the random draws of a board built from `boardData`: the same for the same data.
    static uint64_t SeedOf(const BoardConfig& boardConfig, const BoardData& boardData);
    // The antenna candidate cells in scan order.
    static std::vector<Vector> GetPossibleAntennaPositions(const BoardConfig& boardConfig);
    // The checkpoint candidates in scan order, none of them chosen yet.
    static std::vector<CheckpointTile::Data> GetPossibleCheckpointPositions(const BoardConfig& boardConfig);
    // One of the positions, drawn from the shared generator; none for an empty list.
    static std::optional<Vector> GetAntennaPosition(const std::vector<Vector>& possiblePositions);
    // Chooses the checkpoints among the candidates (marking the chosen records) and
    // returns their cells, first checkpoint first; none (logged) when a checkpoint
    // has no eligible candidate.
    static std::optional<std::vector<Vector>> GetCheckpointPositions(
        std::vector<CheckpointTile::Data>& checkpoints);

    // Makes one of the candidates the board's antenna; false (logged) when the
    // board data names a cell that is no candidate. No candidates: no antenna.
    bool ConfigureAntenna(Board& board, const std::vector<const AntennaTile*>& candidates,
                          const BoardData* boardData);
    // Fills the board's checkpoint list from the candidates; false (logged) when
    // the board data is unusable or a checkpoint cannot be chosen.
    bool ConfigureCheckpoints(Board& board, const std::vector<const CheckpointTile*>& candidates,
                              const BoardData* boardData);
    // Replaces the board's boosts by the start boosts: each robot more than half a
    // tile behind the leader gets a boost of its rounded lag (at most 3) on the
    // tile in front of its start tile, pointing forward.
    void ConfigureBoostAddOnsStart(Board& board, const std::vector<LeaderDistance>& leaderDistances);

    // A new robot on the board: at `startLocation`, or else on the first free start
    // tile in start-number order, facing `startOrientation` or else forward.
    // nullptr (logged) when the board has no start tiles or the robot cannot stand there.
    Pawn* SpawnPawn(Board& board, std::string pawnName, std::string uid, int pawnResourceIndex,
                    std::uint32_t color, std::optional<Vector> startLocation = std::nullopt,
                    std::optional<Vector> startOrientation = std::nullopt);
    // An existing robot (from a saved game) given its model and put on the board.
    Pawn* SpawnPawn(Board& board, std::unique_ptr<Pawn> pawn, int pawnResourceIndex, std::uint32_t color);
    // An existing robot put on the board without a model.
    static Pawn* SpawnPawnWithoutGraphics(Board& board, std::unique_ptr<Pawn> pawn);
    // Gives a robot its model and information badge (nothing without a scene).
    void SetupPawnExtras(Pawn& pawn, int pawnResourceIndex, std::uint32_t color);

private:
    // Boost speed for a lag behind the leader: rounded half to even, at most 3.
    static int BoostSpeed(float distanceLeader);
    // Makes the tile of one cell from its code; nullptr (logged) for a code of no kind.
    static std::unique_ptr<Tile> MakeTile(const BoardConfig& boardConfig, Vector cell,
                                          const Handle<TileGraphics>& graphics);
    // Creates the walls of one grid and closes the links along its lines.
    bool BuildWalls(const BoardConfig& boardConfig, Board& board, bool vertical);
    // Adds the boosts of board data; a boost that cannot lie on the board is refused (logged).
    void AddSavedBoosts(Board& board, const std::vector<BoostAddOn>& boosters);

    BoardSceneBinding* binding = nullptr;
};

}  // namespace gs
