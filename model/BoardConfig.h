#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/RotationMatrix.h"
#include "model/Vector.h"

namespace gs {

// A grid of layout codes indexed [row][column].
using CodeGrid = std::vector<std::vector<std::string>>;

// A board layout: three rectangular grids of three-character codes (tiles, the
// walls between horizontally adjacent tiles, the walls between vertically
// adjacent tiles) with a description and the camera and miniature settings.
// Every board of the game is built from one. A layout is pure data, identified
// by its class name, and only read after its constructor has filled it.
//
// Orientation: the cell of board position (x, z) is at row (rows - 1 - z),
// column x, so the first row of a grid is the far edge of the board and the
// last row the near edge (z = 0). `verticalWalls` has one column more than
// `tiles` (column x is the line on the left of tile x, column C the right edge);
// `horizontalWalls` one row more (row z is the line behind tile z, z = R the far
// edge). Only the first three characters of a code are read.
//
// The readers never throw: a position outside a grid, or a digit place holding
// something else, is logged ("BoardConfig: ...") and gives an empty code or no
// value. Validate() checks the whole layout up front so board construction can
// refuse a bad one before building anything.
class BoardConfig {
public:
    // The array dimension that runs over x (columns) and the one over z (rows).
    static constexpr int X = 1;
    static constexpr int Z = 0;

    // Sets the identity and settings; the three layout grids stay empty until the
    // derived constructor assigns them. An empty `name` shows the class name.
    BoardConfig(std::string className, std::string info, float cameraZ, int miniMapOffset, std::string name);
    virtual ~BoardConfig() = default;
    BoardConfig(const BoardConfig&) = default;
    BoardConfig& operator=(const BoardConfig&) = default;

    // Grid sizes: columns (x extent) and rows (z extent).
    int GetTileSizeX() const { return Columns(tiles); }
    int GetTileSizeZ() const { return Rows(tiles); }
    int GetWallSize_V_X() const { return Columns(verticalWalls); }
    int GetWallSize_V_Z() const { return Rows(verticalWalls); }
    int GetWallSize_H_X() const { return Columns(horizontalWalls); }
    int GetWallSize_H_Z() const { return Rows(horizontalWalls); }

    // The tile code at a position (its first three characters; empty outside the grid).
    std::string GetTileString(Vector position) const;
    // The vertical and horizontal wall codes at a wall cell.
    std::string GetWallType_V(Vector position) const;
    std::string GetWallType_H(Vector position) const;

    // Tile kinds, decided by the first character of the code.
    bool IsPlain(Vector position) const { return TileKind(position) == '_'; }
    bool IsStart(Vector position) const { return TileKind(position) == 's'; }
    bool IsShop(Vector position) const { return TileKind(position) == 'K'; }
    bool IsAntenna(Vector position) const { return TileKind(position) == 'A'; }
    bool IsBelt(Vector position) const;
    bool IsPit(Vector position) const { return TileKind(position) == 'p'; }
    bool IsVoid(Vector position) const { return TileKind(position) == 'v'; }
    bool IsCheckpoint(Vector position) const { return TileKind(position) == 'C'; }
    bool IsGear(Vector position) const { return TileKind(position) == 'G'; }

    // The start number in the second character; none when it is not a digit.
    std::optional<int> GetStartIndex(Vector position) const;
    // The 1-based workshop number in the second character; none when it is not a digit.
    std::optional<int> GetShopIndex(Vector position) const;
    // The belt speed in the first character; none when it is not a digit.
    std::optional<int> GetBeltSpeed(Vector position) const;
    // The direction a belt carries a robot that enters it; none (logged) for a bad letter.
    std::optional<Vector> GetBeltDirection(Vector position) const;
    // The turn a belt makes on its tile; none (logged) for a bad letter.
    std::optional<RotationMatrix> GetBeltCurvature(Vector position) const;
    // The quarter turn of a gear; none (logged) for a bad letter.
    std::optional<RotationMatrix> GetGearRotation(Vector position) const;
    // The candidate number of a checkpoint tile, followed by its group unless it has
    // none; empty (logged) when either place is not a digit.
    std::vector<int> GetCheckpointIndex(Vector position) const;

    // Whether a wall stands on the line.
    bool IsWall_V(Vector position) const {
        return WallChar(verticalWalls, position, 0, "vertical wall") == 'w';
    }
    bool IsWall_H(Vector position) const {
        return WallChar(horizontalWalls, position, 0, "horizontal wall") == 'w';
    }
    // The number of laser beams of the wall (0 for none).
    int WallLaserCount_V(Vector position) const;
    int WallLaserCount_H(Vector position) const;
    // Pushers acting on odd registers (indices 0, 2, 4), even registers (1, 3), or either.
    bool HasOddWallPusher_V(Vector position) const {
        return WallChar(verticalWalls, position, 1, "vertical wall") == 'p';
    }
    bool HasOddWallPusher_H(Vector position) const {
        return WallChar(horizontalWalls, position, 1, "horizontal wall") == 'p';
    }
    bool HasEvenWallPusher_V(Vector position) const {
        return WallChar(verticalWalls, position, 1, "vertical wall") == 'P';
    }
    bool HasEvenWallPusher_H(Vector position) const {
        return WallChar(horizontalWalls, position, 1, "horizontal wall") == 'P';
    }
    bool HasWallPusher_V(Vector position) const {
        return HasOddWallPusher_V(position) || HasEvenWallPusher_V(position);
    }
    bool HasWallPusher_H(Vector position) const {
        return HasOddWallPusher_H(position) || HasEvenWallPusher_H(position);
    }
    // The facing of a vertical wall: left or right. Plain walls face into the board.
    Vector GetWallDirection_V(Vector position) const;
    // The facing of a horizontal wall: forward or back. Plain walls face into the board.
    Vector GetWallDirection_H(Vector position) const;
    // The first tile a laser or pusher at this wall cell acts on: the neighbour when it
    // faces left or back, the cell's own tile otherwise.
    static Vector GetPositionInShootingDirection(Vector position, Vector direction);

    // The number of start tiles: the most robots the layout can take.
    int MaxPlayers() const;
    // The number of checkpoints the layout yields: the distinct numbers of the
    // ungrouped candidates plus, when any candidate is grouped, the largest group + 1.
    int CheckpointsCount() const;

    // Checks the grid sizes and every code against the layout grammar; logs the
    // first fault and returns false when there is one.
    bool Validate() const;
    // Whether a code follows the tile grammar / the wall grammar.
    static bool IsValidTileCode(std::string_view code);
    static bool IsValidWallCode(std::string_view code);

    // First tile row (z) drawn in the miniature; the rows below are left out.
    int miniMapOffset = -1;
    // The class name of the layout object: its identity everywhere.
    std::string className;
    // One-line description for the course card.
    std::string info;
    // z the board camera centres on; -1 means the middle row.
    float cameraZ = -1.0f;
    // The name shown to users.
    std::string name;
    // A 16 x 12 board with the eight standard start tiles; kept for reference only.
    CodeGrid defaultTiles;
    CodeGrid tiles;
    CodeGrid verticalWalls;
    CodeGrid horizontalWalls;

private:
    static int Rows(const CodeGrid& grid) { return static_cast<int>(grid.size()); }
    static int Columns(const CodeGrid& grid) {
        return grid.empty() ? 0 : static_cast<int>(grid.front().size());
    }

    // The first three characters of the code at a position, or empty (logged) outside the grid.
    std::string_view Code(const CodeGrid& grid, Vector position, std::string_view gridName) const;
    char TileKind(Vector position) const;
    char WallChar(const CodeGrid& grid, Vector position, size_t index, std::string_view gridName) const;
    // The digit at `index` of a tile code; none (logged) when it is something else.
    std::optional<int> TileDigit(Vector position, size_t index, std::string_view what) const;
    int WallLaserCount(const CodeGrid& grid, Vector position, std::string_view gridName) const;
    // Logs a fault of this layout with its class name.
    void Fault(std::string_view text) const;
};

}  // namespace gs
