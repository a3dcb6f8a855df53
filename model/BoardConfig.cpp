/*
 * Turns the text codes of a board layout into answers about tiles and walls. Lookups by position
 * go through Code, which maps a board position to a grid cell, and then interpret single
 * characters of the result; problems end in Fault, which writes the log. MaxPlayers,
 * CheckpointsCount and Validate walk the raw grids instead. The lookups tolerate bad input, but
 * ConfigureBoard runs Validate first, so for a layout that passed, the tile readers find the
 * letters and digits they expect.
 */
#include "model/BoardConfig.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/Log.h"

namespace gs {

namespace {

constexpr int kDefaultRows = 16;
constexpr int kDefaultColumns = 12;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past the end it gives '\0', which none of the readers here looks for, so short and empty codes
// take the same branch as an unknown letter.
char CharAt(std::string_view code, size_t index) {
    return index < code.size() ? code[index] : '\0';
}

// Shared by the wall validator and both direction readers: only after one of these second
// characters is the third one read as a facing.
bool IsLaserOrPusher(char second) {
    return second == '1' || second == '2' || second == '3' || second == 'p' || second == 'P';
}

std::string Quoted(std::string_view code) {
    return "\"" + std::string(code) + "\"";
}

}  // namespace

// The fallback for an empty name reads this->className because the parameter className has already
// been moved from. This needs className to stay declared before name in the class, since members
// are initialised in declaration order.
BoardConfig::BoardConfig(std::string className, std::string info, float cameraZ, int miniMapOffset,
                         std::string name)
    : miniMapOffset(miniMapOffset),
      className(std::move(className)),
      info(std::move(info)),
      cameraZ(cameraZ),
      name(name.empty() ? this->className : std::move(name)),
      defaultTiles(kDefaultRows, std::vector<std::string>(kDefaultColumns, "___")) {
    // Row 14 of 16 is z = 16 - 1 - 14 = 1, the second row from the near edge. The assignment
    // replaces the whole row, so the list must keep kDefaultColumns entries.
    defaultTiles[kDefaultRows - 2] = {"s7_", "s5_", "___", "s3_", "___", "s1_",
                                      "s2_", "___", "s4_", "___", "s6_", "s8_"};
}

// The result is a view into the grid's own string and is valid only while that grid is unchanged.
// With 16 rows, z = 0 reads row 15 and z = 15 reads row 0.
std::string_view BoardConfig::Code(const CodeGrid& grid, Vector position, std::string_view gridName) const {
    const int row = Rows(grid) - 1 - position.z;
    // The row tests stand before grid[row] so that it is indexed only with a valid row. An empty
    // grid gives row -1 for z = 0 and is turned away here as well.
    if (position.z < 0 || row < 0 || position.x < 0 || position.x >= static_cast<int>(grid[row].size())) {
        Fault("position " + position.ToString() + " is outside the " + std::string(gridName) + " grid");
        return {};
    }
    std::string_view code = grid[row][position.x];
    return code.substr(0, std::min<size_t>(code.size(), 3));
}

void BoardConfig::Fault(std::string_view text) const {
    Log::Error("BoardConfig: " + className + ": " + std::string(text));
}

char BoardConfig::TileKind(Vector position) const {
    return CharAt(Code(tiles, position, "tile"), 0);
}

char BoardConfig::WallChar(const CodeGrid& grid, Vector position, size_t index,
                           std::string_view gridName) const {
    return CharAt(Code(grid, position, gridName), index);
}

// Reads a single decimal digit, so a value is between 0 and 9.
std::optional<int> BoardConfig::TileDigit(Vector position, size_t index, std::string_view what) const {
    std::string_view code = Code(tiles, position, "tile");
    const char c = CharAt(code, index);
    if (!IsDigit(c)) {
        // An empty code from outside the grid has already been logged by Code, so no second
        // message is written for it.
        if (!code.empty())
            Fault(std::string(what) + " of tile code " + Quoted(code) + " at " + position.ToString() +
                  " is not a number");
        return std::nullopt;
    }
    return c - '0';
}

std::string BoardConfig::GetTileString(Vector position) const {
    return std::string(Code(tiles, position, "tile"));
}

std::string BoardConfig::GetWallType_V(Vector position) const {
    return std::string(Code(verticalWalls, position, "vertical wall"));
}

std::string BoardConfig::GetWallType_H(Vector position) const {
    return std::string(Code(horizontalWalls, position, "horizontal wall"));
}

bool BoardConfig::IsBelt(Vector position) const {
    const char kind = TileKind(position);
    return kind == '1' || kind == '2';
}

std::optional<int> BoardConfig::GetStartIndex(Vector position) const {
    return TileDigit(position, 1, "start number");
}

std::optional<int> BoardConfig::GetShopIndex(Vector position) const {
    return TileDigit(position, 1, "workshop number");
}

std::optional<int> BoardConfig::GetBeltSpeed(Vector position) const {
    return TileDigit(position, 0, "belt speed");
}

// Letters are case-sensitive: the lower-case ones name board directions, while the upper-case R
// and L of the curvature and gear readers name turns.
std::optional<Vector> BoardConfig::GetBeltDirection(Vector position) const {
    switch (CharAt(Code(tiles, position, "tile"), 1)) {
        case 'f':
            return Vector::forward();
        case 'r':
            return Vector::right();
        case 'b':
            return Vector::back();
        case 'l':
            return Vector::left();
        default:
            Fault("belt direction is null at " + position.ToString());
            return std::nullopt;
    }
}

// A straight belt yields forward() rather than no value, so MakeTile can multiply the direction by
// the curvature without a special case.
std::optional<RotationMatrix> BoardConfig::GetBeltCurvature(Vector position) const {
    switch (CharAt(Code(tiles, position, "tile"), 2)) {
        case 'S':
            return RotationMatrix::forward();
        case 'R':
            return RotationMatrix::right();
        case 'L':
            return RotationMatrix::left();
        default:
            Fault("belt curvature is null at " + position.ToString());
            return std::nullopt;
    }
}

std::optional<RotationMatrix> BoardConfig::GetGearRotation(Vector position) const {
    switch (CharAt(Code(tiles, position, "tile"), 1)) {
        case 'R':
            return RotationMatrix::right();
        case 'L':
            return RotationMatrix::left();
        default:
            Fault("No valid gear rotation at " + position.ToString());
            return std::nullopt;
    }
}

// "C3_" gives {3} and "C21" gives {2, 1}; callers recognise an ungrouped candidate by the size of
// the result.
std::vector<int> BoardConfig::GetCheckpointIndex(Vector position) const {
    std::optional<int> number = TileDigit(position, 1, "checkpoint number");
    if (!number) return {};
    // The underscore is tested before the third place is read as a digit, because TileDigit would
    // log it as a fault.
    if (CharAt(GetTileString(position), 2) == '_') return {*number};
    std::optional<int> group = TileDigit(position, 2, "checkpoint group");
    if (!group) return {};
    return {*number, *group};
}

// Lasers and pushers share the second character, so a wall has one or the other; a pusher letter
// counts as 0 lasers.
int BoardConfig::WallLaserCount(const CodeGrid& grid, Vector position, std::string_view gridName) const {
    const char second = WallChar(grid, position, 1, gridName);
    return second >= '1' && second <= '3' ? second - '0' : 0;
}

int BoardConfig::WallLaserCount_V(Vector position) const {
    return WallLaserCount(verticalWalls, position, "vertical wall");
}

int BoardConfig::WallLaserCount_H(Vector position) const {
    return WallLaserCount(horizontalWalls, position, "horizontal wall");
}

Vector BoardConfig::GetWallDirection_V(Vector position) const {
    std::string_view code = Code(verticalWalls, position, "vertical wall");
    // For a laser or pusher wall, any third character other than 'l' means right.
    if (IsLaserOrPusher(CharAt(code, 1))) return CharAt(code, 2) == 'l' ? Vector::left() : Vector::right();
    // With 12 tile columns there are 13 wall columns: x = 12 is the right edge and faces left, and
    // x = 0 to 11 face right.
    return position.x == GetWallSize_V_X() - 1 ? Vector::left() : Vector::right();
}

Vector BoardConfig::GetWallDirection_H(Vector position) const {
    std::string_view code = Code(horizontalWalls, position, "horizontal wall");
    if (IsLaserOrPusher(CharAt(code, 1))) return CharAt(code, 2) == 'f' ? Vector::forward() : Vector::back();
    // Only the near edge faces forward; inner lines and the far edge face back.
    return position.z == 0 ? Vector::forward() : Vector::back();
}

// Line x lies on the left of tile x, so a wall at (12, 3) facing left acts on tile (11, 3), while
// one at (0, 3) facing right acts on (0, 3) itself.
Vector BoardConfig::GetPositionInShootingDirection(Vector position, Vector direction) {
    if (direction == Vector::left() || direction == Vector::back()) return position + direction;
    return position;
}

// Only the first letter is looked at, so start tiles that share a number are counted separately.
int BoardConfig::MaxPlayers() const {
    int count = 0;
    for (const auto& row : tiles)
        for (const auto& code : row)
            if (CharAt(code, 0) == 's') ++count;
    return count;
}

int BoardConfig::CheckpointsCount() const {
    std::set<char> numbers;
    int largestGroup = -1;
    for (const auto& row : tiles) {
        for (const auto& code : row) {
            if (CharAt(code, 0) != 'C') continue;
            const char number = CharAt(code, 1);
            const char group = CharAt(code, 2);
            // An ungrouped candidate numbered 0 can never be chosen, so it adds no checkpoint.
            if (group == '_' && IsDigit(number) && number != '0') numbers.insert(number);
            if (IsDigit(group)) largestGroup = std::max(largestGroup, group - '0');
        }
    }
    // Starting largestGroup at -1 cancels the + 1 when nothing is grouped. The codes C1_, C1_,
    // C2_, C50 and C61 give two distinct numbers and largest group 1, so 2 + 1 + 1 = 4.
    return static_cast<int>(numbers.size()) + largestGroup + 1;
}

bool BoardConfig::IsValidTileCode(std::string_view code) {
    // The length test comes first because the characters below are indexed directly.
    if (code.size() < 3) return false;
    const char second = code[1];
    const char third = code[2];
    switch (code[0]) {
        case '_':
        case 'A':
        case 'p':
        case 'v':
            return second == '_' && third == '_';
        case 's':
            return IsDigit(second) && third == '_';
        case 'K':
            // Workshop numbers begin at 1 because MakeTile subtracts one to get a zero-based
            // index.
            return second >= '1' && second <= '9' && third == '_';
        case '1':
        case '2':
            return (second == 'f' || second == 'r' || second == 'b' || second == 'l') &&
                   (third == 'S' || third == 'R' || third == 'L');
        case 'C':
            return IsDigit(second) && (IsDigit(third) || third == '_');
        case 'G':
            return (second == 'R' || second == 'L') && third == '_';
        default:
            return false;
    }
}

bool BoardConfig::IsValidWallCode(std::string_view code) {
    if (code.size() < 3) return false;
    // A line without a wall carries neither laser nor pusher.
    if (code[0] != 'w') return code[1] == '_';
    return code[1] == '_' || IsLaserOrPusher(code[1]);
}

bool BoardConfig::Validate() const {
    // The tile grid sets the size that the wall grids must match. Its column count comes from its
    // first row alone, so it goes through the size check below too, which proves that its rows are
    // equally long.
    const int rows = GetTileSizeZ();
    const int columns = GetTileSizeX();
    if (rows == 0 || columns == 0) {
        Fault("the tile grid is empty");
        return false;
    }
    struct GridCheck {
        const CodeGrid& grid;
        const char* gridName;
        int rows;
        int columns;
        bool (*valid)(std::string_view);
    };
    // A 16 x 12 tile grid calls for a 16 x 13 vertical and a 17 x 12 horizontal wall grid.
    const GridCheck checks[] = {
        {tiles, "tile", rows, columns, &IsValidTileCode},
        {verticalWalls, "vertical wall", rows, columns + 1, &IsValidWallCode},
        {horizontalWalls, "horizontal wall", rows + 1, columns, &IsValidWallCode},
    };
    for (const GridCheck& check : checks) {
        bool sizeOk = Rows(check.grid) == check.rows;
        // Row lengths are settled before a cell is read, since the loops below index up to
        // check.columns without further tests.
        for (const auto& row : check.grid) sizeOk = sizeOk && static_cast<int>(row.size()) == check.columns;
        if (!sizeOk) {
            Fault(std::string("the ") + check.gridName + " grid must be " + std::to_string(check.rows) +
                  " x " + std::to_string(check.columns) + " for a " + std::to_string(rows) + " x " +
                  std::to_string(columns) + " board");
            return false;
        }
        for (int r = 0; r < check.rows; ++r) {
            for (int c = 0; c < check.columns; ++c) {
                const std::string& code = check.grid[r][c];
                if (!check.valid(code)) {
                    // The row is turned back into a board z, so a bad code in row 0 of 16 is
                    // reported at z = 15.
                    Fault(std::string(check.gridName) + " code " + Quoted(code) + " at " +
                          Vector(c, check.rows - 1 - r).ToString() + " is not a valid code");
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace gs
