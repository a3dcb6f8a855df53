/*
 * Builds a playable Board from a BoardConfig and puts boosts and robots on it. ConfigureBoard
 * validates the layout, makes the tiles, settles antenna and checkpoints, adds saved boosts, and
 * then opens and closes the tile sides; a failure in one of these steps, apart from a refused
 * boost, yields no board. Given BoardData, the antenna and checkpoint positions come from it;
 * without it they are drawn at random among the candidate tiles. The scene is reached through
 * binding, which may be null: the same logic then runs without graphics. Later calls replace the
 * boosts and spawn robots on the finished board.
 */
#include "model/BoardConstruction.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "model/BoardSceneBinding.h"
#include "model/GameManager.h"
#include "model/Utility.h"
#include "model/Wall.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// The first candidate tile standing at `position`, or nullptr.
template <class T>
const T* CandidateAt(const std::vector<const T*>& candidates, Vector position) {
    // Null entries are skipped, and the result is borrowed from whoever owns the tiles.
    for (const T* tile : candidates) {
        if (tile && tile->position == position) return tile;
    }
    return nullptr;
}

// Accepts only a single straight step: a zero vector has distance 0 and a diagonal such as (1, 1)
// has 2, so both are refused.
bool IsUnitDirection(Vector direction) {
    return direction.ManhattanDistance() == 1;
}

}  // namespace

// Board.

uint64_t BoardConstruction::SeedOf(const BoardConfig& boardConfig, const BoardData& boardData) {
    // FNV-1a over the layout's name and the cells.
    uint64_t hash = 0xCBF29CE484222325ull;
    // Feeds the value in as eight bytes, lowest first. Taking them by shifts rather than from
    // memory keeps the result independent of the machine's byte order.
    auto mix = [&hash](int64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    };
    // The order of these calls is part of the result: the same checkpoints listed in another order
    // give another seed. Boards that must draw alike therefore need equal lists in equal order.
    // Boosts are not mixed in, so they do not affect the seed.
    for (char c : boardConfig.className) mix(c);
    for (Vector v : boardData.startPositions) mix(v.x), mix(v.z);
    for (Vector v : boardData.checkpointPositions) mix(v.x), mix(v.z);
    // A missing antenna adds nothing to the hash.
    if (boardData.antennaPosition) mix(boardData.antennaPosition->x), mix(boardData.antennaPosition->z);
    return hash;
}

// Returns nullptr on failure; the board is held by a unique_ptr throughout, so a half-built one is
// destroyed on each early return.
std::unique_ptr<Board> BoardConstruction::ConfigureBoard(const BoardConfig& boardConfig,
                                                         const BoardData* boardData) {
    // Everything below relies on this check: the grid sizes fit each other and the tile codes can
    // be read, so the loops need no range tests of their own.
    if (!boardConfig.Validate()) {
        Log::Error("BoardConstruction: layout " + boardConfig.className +
                   " is not a valid layout; no board built");
        return nullptr;
    }
    // The scene's board object is bound before the tile loop asks binding for the object of each
    // cell.
    if (binding && !binding->BindBoard(boardConfig)) {
        Log::Error("BoardConstruction: No board object named " + boardConfig.className + " found");
        return nullptr;
    }
    const int sizeX = boardConfig.GetTileSizeX();
    const int sizeZ = boardConfig.GetTileSizeZ();
    auto board = std::make_unique<Board>(boardConfig.className, sizeX, sizeZ);
    if (binding) Log::Info("ConfigurationManager: " + std::to_string(binding->TileObjectCount()));

    // Tiles, in scan order, so that every list of the board keeps that order.
    std::vector<const AntennaTile*> antennaCandidates;
    // Both candidate lists borrow tiles that the board owns, so they are of use only while the
    // board keeps those tiles.
    std::vector<const CheckpointTile*> checkpointCandidates;
    // Scan order is x outside and z inside: (0, 0), (0, 1) and so on, then (1, 0). The position
    // getters further down use the same nesting, so their lists come out in the same order as
    // these.
    for (int x = 0; x < sizeX; ++x) {
        for (int z = 0; z < sizeZ; ++z) {
            const Vector cell(x, z);
            // Without a binding the handle stays empty and the tile is made without graphics.
            Handle<TileGraphics> graphics;
            if (binding) {
                graphics = binding->PrepareTileObject(cell);
                if (!graphics) {
                    Log::Error("BoardConstruction: board " + boardConfig.className +
                               " has no tile object for cell " + cell.ToString());
                    return nullptr;
                }
            }
            std::unique_ptr<Tile> made = MakeTile(boardConfig, cell, graphics);
            if (!made) return nullptr;
            // The board takes ownership here and made is empty afterwards, so the code goes on
            // with the pointer that SetTile returns.
            const Tile* tile = board->SetTile(std::move(made));
            if (!tile) return nullptr;
            if (const auto* antenna = tile->As<AntennaTile>()) antennaCandidates.push_back(antenna);
            if (const auto* checkpoint = tile->As<CheckpointTile>())
                checkpointCandidates.push_back(checkpoint);
            if (const auto* belt = tile->As<BeltTile>(); belt && binding)
                binding->BindBeltMaterial(graphics.Get(), belt->speed);
        }
    }

    // Both steps choose among all candidates, so they must wait until the scan is complete. When
    // positions are drawn, the antenna uses the random source first; swapping the two would change
    // the outcome for a given random sequence.
    if (!ConfigureAntenna(*board, antennaCandidates, boardData)) return nullptr;
    if (!ConfigureCheckpoints(*board, checkpointCandidates, boardData)) return nullptr;
    // Saved boosts are checked against the board's tiles, so this cannot move above the tile loop.
    if (boardData) AddSavedBoosts(*board, boardData->boosters);
    // The board of an online game, built from the match settings, draws as every
    // other device's board built from them does; an offline board's cogs keep to
    // the game's shared random source.
    if (boardData && GameManager::settings().cloudBased) board->SeedRandom(SeedOf(boardConfig, *boardData));

    // Every inner side leads to the neighbouring tile; the wall passes then close
    // the sides with walls and open the wall-less board edges.
    for (int x = 0; x < sizeX; ++x) {
        for (int z = 0; z < sizeZ; ++z) {
            Tile* tile = board->EditTile(Vector(x, z));
            // Only sides with a neighbour are opened: tile (0, 0) of a larger board gets right and
            // forward, and an inner tile gets all four.
            if (x + 1 < sizeX) tile->AddMoveable(Vector::right());
            if (x > 0) tile->AddMoveable(Vector::left());
            if (z + 1 < sizeZ) tile->AddMoveable(Vector::forward());
            if (z > 0) tile->AddMoveable(Vector::back());
        }
    }
    // The first pass settles left and right sides, the second forward and back. If the first
    // fails, the second is not run.
    if (!BuildWalls(boardConfig, *board, true) || !BuildWalls(boardConfig, *board, false)) return nullptr;
    // The board keeps its start tiles sorted by start number, equal numbers in scan order.
    return board;
}

// A reader that finds no value lets control drop out of the chain to the shared error at the end,
// so the result is either a complete tile or nullptr with a log entry.
std::unique_ptr<Tile> BoardConstruction::MakeTile(const BoardConfig& boardConfig, Vector cell,
                                                  const Handle<TileGraphics>& graphics) {
    // The kinds are tested in a fixed order and the first match wins.
    if (boardConfig.IsStart(cell)) {
        if (auto number = boardConfig.GetStartIndex(cell))
            return std::make_unique<StartTile>(cell, graphics, *number);
    } else if (boardConfig.IsPlain(cell)) {
        return std::make_unique<PlainTile>(cell, graphics);
    } else if (boardConfig.IsShop(cell)) {
        // Codes count workshops from 1 and tiles from 0, so "K3_" becomes index 2.
        if (auto number = boardConfig.GetShopIndex(cell))
            return std::make_unique<ShopTile>(cell, graphics, *number - 1);
    } else if (boardConfig.IsAntenna(cell)) {
        return std::make_unique<AntennaTile>(cell, graphics);
    } else if (boardConfig.IsBelt(cell)) {
        // All three parts are read before they are tested, so a code with several bad parts has
        // each one logged.
        const auto direction = boardConfig.GetBeltDirection(cell);
        const auto curvature = boardConfig.GetBeltCurvature(cell);
        const auto speed = boardConfig.GetBeltSpeed(cell);
        if (direction && curvature && speed) {
            // For a curved belt the incoming direction is stored on the side it turns to; a
            // straight belt leaves both empty. "1fR" gives speed 1, direction forward, an empty
            // left and forward in right, while the product of curvature and direction is where the
            // belt leads after the turn.
            const std::optional<Vector> left =
                *curvature == RotationMatrix::left() ? std::optional<Vector>(*direction) : std::nullopt;
            const std::optional<Vector> right =
                *curvature == RotationMatrix::right() ? std::optional<Vector>(*direction) : std::nullopt;
            return std::make_unique<BeltTile>(cell, graphics, *speed, *direction, *curvature * *direction,
                                              left, right);
        }
    } else if (boardConfig.IsPit(cell) || boardConfig.IsVoid(cell)) {
        // Pits and voids become the same tile type, so the difference between them remains only in
        // the layout.
        return std::make_unique<PitTile>(cell, graphics);
    } else if (boardConfig.IsCheckpoint(cell)) {
        const std::vector<int> numbers = boardConfig.GetCheckpointIndex(cell);
        if (!numbers.empty()) {
            // A group of -1 stands for ungrouped, the value GetCheckpointPositions tests for.
            return std::make_unique<CheckpointTile>(cell, graphics, numbers[0],
                                                    numbers.size() > 1 ? numbers[1] : -1);
        }
    } else if (boardConfig.IsGear(cell)) {
        if (auto rotation = boardConfig.GetGearRotation(cell))
            return std::make_unique<GearTile>(cell, graphics, *rotation);
    }
    Log::Error("BoardConstruction: Tile is null at " + cell.ToString() + " of board " +
               boardConfig.className);
    return nullptr;
}

// Handles one wall grid per call; the flag selects the grid, its extent and the direction that
// crosses a line. It returns false as soon as the board refuses a wall.
bool BoardConstruction::BuildWalls(const BoardConfig& boardConfig, Board& board, bool vertical) {
    const int sizeX = boardConfig.GetTileSizeX();
    const int sizeZ = boardConfig.GetTileSizeZ();
    // A vertical line x lies between tiles x - 1 and x; a horizontal line z between z - 1 and z.
    const Vector across = vertical ? Vector::right() : Vector::forward();
    const int lineCount = vertical ? sizeX : sizeZ;
    // The vertical grid has one column more than the tiles, the horizontal one row more.
    const int endX = vertical ? sizeX + 1 : sizeX;
    // Only the axis across the lines gets the extra step: on a 12 x 16 board the vertical pass
    // runs x from 0 to 12 and z from 0 to 15.
    const int endZ = vertical ? sizeZ : sizeZ + 1;
    for (int x = 0; x < endX; ++x) {
        for (int z = 0; z < endZ; ++z) {
            const Vector cell(x, z);
            const int line = vertical ? x : z;
            const Vector inside = cell;            // the tile on the forward or right side of the line
            const Vector outside = cell - across;  // the tile on the back or left side
            // A line without a wall that is not on the edge matches none of the branches below, so
            // its two tiles keep the sides opened in ConfigureBoard.
            const bool hasWall = vertical ? boardConfig.IsWall_V(cell) : boardConfig.IsWall_H(cell);
            if (hasWall) {
                // The facing is read only once a wall is known to stand here, because the
                // direction readers return a direction for wall-less codes too.
                const Vector facing =
                    vertical ? boardConfig.GetWallDirection_V(cell) : boardConfig.GetWallDirection_H(cell);
                const int lasers =
                    vertical ? boardConfig.WallLaserCount_V(cell) : boardConfig.WallLaserCount_H(cell);
                const bool evenPusher =
                    vertical ? boardConfig.HasEvenWallPusher_V(cell) : boardConfig.HasEvenWallPusher_H(cell);
                const bool oddPusher =
                    vertical ? boardConfig.HasOddWallPusher_V(cell) : boardConfig.HasOddWallPusher_H(cell);
                Handle<WallGraphics> graphics;
                if (binding) {
                    graphics = binding->WallObject(cell, vertical);
                    // Unlike a missing tile object, a missing wall object does not stop the build:
                    // the wall is added with an empty handle and works in the rules without a
                    // picture.
                    if (!graphics) {
                        Log::Warning("BoardConstruction: board " + boardConfig.className +
                                     " has no wall object for " + (vertical ? "vertical" : "horizontal") +
                                     " wall cell " + cell.ToString());
                    }
                }
                // A vertical and a horizontal wall of the same cell share their name.
                auto wall = std::make_unique<Wall>("Wall" + cell.ToString(),
                                                   BoardConfig::GetPositionInShootingDirection(cell, facing),
                                                   facing, graphics, lasers, evenPusher, oddPusher);
                if (!board.AddWall(std::move(wall))) return false;
                if (line < lineCount) board.EditTile(inside)->AddObstructed(-across);
                if (line > 0) board.EditTile(outside)->AddObstructed(across);
            } else if (line == 0) {
                // With no wall on the near or left edge, the way out of the board is marked as
                // void instead of obstructed.
                board.EditTile(inside)->AddVoid(-across);
            } else if (line == lineCount) {
                board.EditTile(outside)->AddVoid(across);
            }
        }
    }
    return true;
}

// Antenna and checkpoints.

std::vector<Vector> BoardConstruction::GetStartPositions(const BoardConfig& boardConfig) {
    // Keeps the number beside the position until sorting is done; only the positions are returned.
    struct Start {
        int number;
        Vector position;
    };
    std::vector<Start> starts;
    for (int x = 0; x < boardConfig.GetTileSizeX(); ++x) {
        for (int z = 0; z < boardConfig.GetTileSizeZ(); ++z) {
            const Vector cell(x, z);
            if (!boardConfig.IsStart(cell)) continue;
            // A start tile without a readable number is left out; the reader has logged it.
            if (auto number = boardConfig.GetStartIndex(cell)) starts.push_back({*number, cell});
        }
    }
    // Stability keeps equal numbers in scan order, so the result does not vary. Starts s3 at (3,
    // 1), s1 at (5, 1) and s2 at (6, 1) come out as (5, 1), (6, 1), (3, 1).
    std::stable_sort(starts.begin(), starts.end(),
                     [](const Start& a, const Start& b) { return a.number < b.number; });
    std::vector<Vector> positions;
    positions.reserve(starts.size());
    for (const Start& start : starts) positions.push_back(start.position);
    return positions;
}

// The list may be empty, in which case GetAntennaPosition gives no value.
std::vector<Vector> BoardConstruction::GetPossibleAntennaPositions(const BoardConfig& boardConfig) {
    std::vector<Vector> positions;
    for (int x = 0; x < boardConfig.GetTileSizeX(); ++x) {
        for (int z = 0; z < boardConfig.GetTileSizeZ(); ++z) {
            if (boardConfig.IsAntenna(Vector(x, z))) positions.emplace_back(x, z);
        }
    }
    return positions;
}

std::vector<CheckpointTile::Data> BoardConstruction::GetPossibleCheckpointPositions(
    const BoardConfig& boardConfig) {
    std::vector<CheckpointTile::Data> records;
    for (int x = 0; x < boardConfig.GetTileSizeX(); ++x) {
        for (int z = 0; z < boardConfig.GetTileSizeZ(); ++z) {
            const Vector cell(x, z);
            if (!boardConfig.IsCheckpoint(cell)) continue;
            const std::vector<int> numbers = boardConfig.GetCheckpointIndex(cell);
            if (numbers.empty()) continue;  // the reader has logged the bad code
            // The -1 in third place is the index and marks the record as not yet chosen.
            records.push_back({numbers[0], numbers.size() > 1 ? numbers[1] : -1, -1, cell});
        }
    }
    return records;
}

std::optional<Vector> BoardConstruction::GetAntennaPosition(const std::vector<Vector>& possiblePositions) {
    // Must precede the draw, since an empty list has no valid index. The draw is used directly as
    // an index, so its upper bound has to be exclusive.
    if (possiblePositions.empty()) return std::nullopt;
    return possiblePositions[static_cast<size_t>(
        Utility::Random(0, static_cast<int>(possiblePositions.size())))];
}

// Chooses one tile per checkpoint and returns them in checkpoint order. The caller's records are
// changed on the way, as chosen ones are marked through index. With C1_, C1_, C50 and C61 there
// are 1 + 1 + 1 = 3 rounds: the first draws one of the two C1_ tiles, the second draws C50 or C61,
// and the third takes the other.
std::optional<std::vector<Vector>> BoardConstruction::GetCheckpointPositions(
    std::vector<CheckpointTile::Data>& checkpoints) {
    Log::Info("Checkpoints: Number of possible checkpoint tiles in total = " +
              std::to_string(checkpoints.size()));
    // Each distinct number of an ungrouped candidate is one checkpoint, and the
    // groups 0 to the largest add one each.
    std::set<int> ungroupedNumbers;
    // Starts at -1 so that the + 1 below cancels out when no record has a group.
    int largestGroup = -1;
    for (const CheckpointTile::Data& record : checkpoints) {
        if (record.group == -1) ungroupedNumbers.insert(record.candidate);
        largestGroup = std::max(largestGroup, record.group);
    }
    const int count = static_cast<int>(ungroupedNumbers.size()) + largestGroup + 1;
    Log::Info("Checkpoints: N checkpoints = " + std::to_string(count));

    std::vector<Vector> positions;
    // These pointers lead into checkpoints, so that vector must not grow or shrink during the
    // rounds.
    std::vector<CheckpointTile::Data*> eligible;
    for (int i = 0; i < count; ++i) {
        // A candidate naming this checkpoint's number is taken by number, whatever its group.
        eligible.clear();
        // Rounds count from 0 and candidate numbers from 1, hence i + 1.
        for (CheckpointTile::Data& record : checkpoints) {
            if (record.index == -1 && record.candidate == i + 1) eligible.push_back(&record);
        }
        // Otherwise any unchosen grouped candidate of a group not used yet.
        if (eligible.empty()) {
            // Rebuilt in each round from the marks, so a group also counts as used when its
            // candidate was taken by number. Chosen ungrouped records put -1 in the set, which
            // does no harm because the test below excludes that group anyway.
            std::set<int> occupied;
            for (const CheckpointTile::Data& record : checkpoints) {
                if (record.index >= 0) occupied.insert(record.group);
            }
            for (CheckpointTile::Data& record : checkpoints) {
                if (record.index == -1 && record.group != -1 && !occupied.contains(record.group)) {
                    eligible.push_back(&record);
                }
            }
        }
        Log::Info("Checkpoints: Possible tiles for checkpoint index = " + std::to_string(i) + " is " +
                  std::to_string(eligible.size()));
        // This happens, for example, when group numbers have a gap: C31 and C41 alone give a count
        // of 2, but the first choice uses up group 1 and nothing is left for the second round.
        if (eligible.empty()) {
            Log::Error("Checkpoints: no candidate can become checkpoint " + std::to_string(i + 1));
            return std::nullopt;
        }
        const int k = Utility::Random(0, static_cast<int>(eligible.size()));
        // A draw is at least 0, so the record no longer matches -1 and cannot be picked in a later
        // round.
        eligible[static_cast<size_t>(k)]->index = k;
        positions.push_back(eligible[static_cast<size_t>(k)]->position);
    }
    return positions;
}

bool BoardConstruction::ConfigureAntenna(Board& board, const std::vector<const AntennaTile*>& candidates,
                                         const BoardData* boardData) {
    // A layout without antenna candidates is accepted and simply has no antenna, even when the
    // board data names a position.
    if (candidates.empty()) return true;
    Log::Info("BoardConstruction: Number of possible antenna tiles in total = " +
              std::to_string(candidates.size()));
    std::optional<Vector> position;
    if (boardData) {
        // A position missing from the board data is not replaced by a draw; it ends in the error
        // below.
        position = boardData->antennaPosition;
    } else {
        std::vector<Vector> positions;
        positions.reserve(candidates.size());
        for (const AntennaTile* tile : candidates) {
            if (tile) positions.push_back(tile->position);
        }
        position = GetAntennaPosition(positions);
    }
    // Given and drawn positions pass through the same lookup, so the antenna can only land on a
    // tile that the layout marks as a candidate.
    const AntennaTile* tile = position ? CandidateAt(candidates, *position) : nullptr;
    if (!tile) {
        Log::Error("BoardConstruction: the antenna position " + (position ? position->ToString() : "(none)") +
                   " of board " + board.name + " is no antenna candidate");
        return false;
    }
    // The board accepts the antenna before the scene shows it, so a refusal leaves no antenna
    // placed.
    if (!board.SetAntennaTile(tile->position)) return false;
    if (binding) binding->PlaceAntenna(*tile);
    return true;
}

bool BoardConstruction::ConfigureCheckpoints(Board& board,
                                             const std::vector<const CheckpointTile*>& candidates,
                                             const BoardData* boardData) {
    // As with the antenna, a layout without candidates succeeds and gets no checkpoints.
    if (candidates.empty()) return true;
    std::vector<Vector> positions;
    if (boardData) {
        positions = boardData->checkpointPositions;
        // Candidates exist at this point, so an empty list means unusable data rather than a board
        // without checkpoints.
        if (positions.empty()) {
            Log::Error("BoardConstruction: the board data of " + board.name + " lists no checkpoint");
            return false;
        }
    } else {
        // The records are copies, so the marks set while choosing do not reach the tiles on the
        // board.
        std::vector<CheckpointTile::Data> records;
        records.reserve(candidates.size());
        for (const CheckpointTile* tile : candidates) {
            if (tile) records.push_back(tile->data);
        }
        auto chosen = GetCheckpointPositions(records);
        if (!chosen) return false;
        positions = std::move(*chosen);
    }
    // The order of positions is the order of the checkpoints, and i is handed to the scene as the
    // zero-based number of the flag.
    for (size_t i = 0; i < positions.size(); ++i) {
        const CheckpointTile* tile = CandidateAt(candidates, positions[i]);
        if (!tile) {
            Log::Error("BoardConstruction: checkpoint position " + positions[i].ToString() + " of board " +
                       board.name + " is no checkpoint candidate");
            return false;
        }
        const auto& chosen = board.checkPoints();
        // The board's list holds the checkpoints added in earlier passes, so finding the tile
        // there means that its position occurs twice.
        if (std::find(chosen.begin(), chosen.end(), tile) != chosen.end()) {
            Log::Error("BoardConstruction: checkpoint position " + positions[i].ToString() + " of board " +
                       board.name + " is listed twice");
            return false;
        }
        if (!board.AddCheckpoint(tile->position)) return false;
        if (binding) binding->PlaceCheckpointFlag(*tile, static_cast<int>(i));
    }
    return true;
}

// Boosts.

int BoardConstruction::BoostSpeed(float distanceLeader) {
    // Turns a lag into a speed from 0 to 3: 0.4 gives 0, 2.6 gives 3 and 7 gives 3. In the default
    // rounding mode halves go to the even neighbour, so 1.5 and 2.5 both give 2.
    const float rounded = std::nearbyint(distanceLeader);
    // Also false for a lag that is not a number.
    if (!(rounded >= 1.0f)) return 0;
    // The cap is applied before the conversion, so a huge or infinite lag cannot overflow the int.
    return static_cast<int>(std::min(rounded, 3.0f));
}

// A boost that fails the checks is logged and skipped; the others are still added and the board
// stays usable.
void BoardConstruction::AddSavedBoosts(Board& board, const std::vector<BoostAddOn>& boosters) {
    for (const BoostAddOn& boost : boosters) {
        // Speeds 1 to 3 are the ones BoostSpeed can give for an actual boost.
        if (!board.IsTile(boost.position) || !IsUnitDirection(boost.direction) || boost.speed < 1 ||
            boost.speed > 3) {
            Log::Error("BoardConstruction: refused the boost of " + boost.ownerName + " at " +
                       boost.position.ToString() + " on board " + board.name + ": it cannot lie there");
            continue;
        }
        board.AddBoostToTile(boost);
        // Relies on the boost just added being the last in the board's list.
        if (binding) binding->ShowBoostMarker(*board.boostAddOns().back());
    }
}

// Replaces the boosts on the board with one for each robot that lags far enough behind the leader.
// The new ones are worked out first, then the old ones are removed, and only then are the new ones
// laid down.
void BoardConstruction::ConfigureBoostAddOnsStart(Board& board,
                                                  const std::vector<LeaderDistance>& leaderDistances) {
    std::vector<BoostAddOn> boosts;
    for (const LeaderDistance& status : leaderDistances) {
        if (!status.pawn) continue;
        const Pawn& pawn = *status.pawn;
        const int speed = BoostSpeed(status.distanceLeader);
        Log::Info("BoardConstruction: " + pawn.name + " has " + std::to_string(speed) + " to leader");
        if (speed >= 1) {
            // The boost lies one tile ahead of the robot's start position, not of where it
            // currently stands, and points forward.
            boosts.emplace_back(pawn.name, pawn.uid, pawn.startPosition + Vector::forward(),
                                Vector::forward(), speed);
        }
    }
    if (binding) {
        // Markers are found by position, so they have to be hidden before ClearBoostAddOns empties
        // the list that holds those positions.
        for (const auto& boost : board.boostAddOns()) binding->HideBoostMarker(boost->position);
    }
    board.ClearBoostAddOns();
    for (BoostAddOn& boost : boosts) {
        board.AddBoostToTile(std::move(boost));
        if (binding) binding->ShowBoostMarker(*board.boostAddOns().back());
    }
}

// Robots.

Pawn* BoardConstruction::SpawnPawn(Board& board, std::string pawnName, std::string uid, int pawnResourceIndex,
                                   std::uint32_t color, std::optional<Vector> startLocation,
                                   std::optional<Vector> startOrientation) {
    // A board without start tiles refuses the robot even when the caller supplies a location.
    const auto& starts = board.startPositions();
    if (starts.empty()) {
        Log::Error("BoardConstruction: Start position locations must be greater than zero");
        return nullptr;
    }
    const Vector orientation = startOrientation.value_or(Vector::forward());
    // The default forward passes; this stops a supplied zero or diagonal orientation before a
    // robot is made.
    if (!IsUnitDirection(orientation)) {
        Log::Error("BoardConstruction: cannot spawn " + pawnName + " facing " + orientation.ToString());
        return nullptr;
    }
    Vector location;
    if (startLocation) {
        // A supplied location is passed on as it is; only the search below looks for a tile that
        // is free.
        location = *startLocation;
    } else {
        // Takes the first unoccupied tile in the order of the board's start list, so successive
        // robots without a location fill it from the front.
        auto free = std::find_if(starts.begin(), starts.end(),
                                 [&](const StartTile* tile) { return !board.HasPawn(tile); });
        if (free == starts.end()) {
            Log::Error("BoardConstruction: cannot spawn " + pawnName + ": every start tile of board " +
                       board.name + " is taken");
            return nullptr;
        }
        location = (*free)->position;
    }
    return SpawnPawn(board,
                     std::make_unique<Pawn>(std::move(pawnName), std::move(uid), location, orientation),
                     pawnResourceIndex, color);
}

Pawn* BoardConstruction::SpawnPawn(Board& board, std::unique_ptr<Pawn> pawn, int pawnResourceIndex,
                                   std::uint32_t color) {
    // The robot gets its model once the board has taken it, so a refused robot leaves no model behind.
    Pawn* added = SpawnPawnWithoutGraphics(board, std::move(pawn));
    // A null result means that the board refused the robot, and it is handed back to the caller
    // unchanged.
    if (added) SetupPawnExtras(*added, pawnResourceIndex, color);
    return added;
}

// Ownership passes to the board; the caller gets only a borrowed pointer, null when the robot was
// not taken.
Pawn* BoardConstruction::SpawnPawnWithoutGraphics(Board& board, std::unique_ptr<Pawn> pawn) {
    return board.AddPawn(std::move(pawn));
}

void BoardConstruction::SetupPawnExtras(Pawn& pawn, int pawnResourceIndex, std::uint32_t color) {
    // Without a binding there is no model to set up and the call does nothing.
    if (binding) binding->SetupPawnExtras(pawn, pawnResourceIndex, color);
}

}  // namespace gs
