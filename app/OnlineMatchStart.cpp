/*
 * Turns the match settings into a classic game and starts it. FromSettings creates the course's
 * layout, lets CellsFit compare the settings with it, and only then fills a Launch with one seat
 * per player and the board data. StartOnline calls it before it touches the global game settings
 * and the application manager's classic record, so refused settings leave both as they were.
 * Loading the game comes last, once settings, record and board data are in place.
 */
#include "app/OnlineMatchStart.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/ApplicationManager.h"
#include "assets/BoardAssets.h"
#include "layouts/Layouts.h"
#include "model/BoardConstruction.h"
#include "model/ClassicGameData.h"
#include "model/GameManager.h"
#include "platform/core/Log.h"
#include "widgets/ColorConversion.h"

namespace gs {

namespace {

// The board is two-dimensional: the plane's z becomes the second coordinate, so x = 3, z = 7 gives
// the cell (3, 7).
Vector Cell(const FirebaseManager::PlaneVector& v) {
    return Vector(v.x, v.z);
}

// The result is false in every case, so a check can log its reason and fail in one return
// statement.
bool Refuse(const std::string& why) {
    Log::Warning("OnlineMatchStart: the match settings do not fit: " + why);
    return false;
}

const char* TypeName(Player::Type type) {
    switch (type) {
        case Player::Type::MAIN:
            return "MAIN";
        case Player::Type::AI:
            return "AI";
        case Player::Type::CLOUD:
            return "CLOUD";
        case Player::Type::OTHER:
            break;
    }
    return "OTHER";
}

bool Contains(const std::vector<Vector>& cells, Vector cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Whether the settings' cells belong to the layout, each used once.
bool CellsFit(const FirebaseManager::StartMatchData& settings, const BoardConfig& layout) {
    const std::vector<Vector> starts = BoardConstruction::GetStartPositions(layout);
    std::vector<Vector> used;
    for (size_t i = 0; i < settings.players.size(); ++i) {
        const Vector cell = Cell(settings.startPositions[i]);
        // Looking in `used` as well keeps two players off one tile: start cells A, A pass for the
        // first player and are refused at the second.
        if (!Contains(starts, cell) || Contains(used, cell)) return Refuse("start cell " + cell.ToString());
        used.push_back(cell);
    }
    std::vector<Vector> candidates;
    for (const CheckpointTile::Data& candidate : BoardConstruction::GetPossibleCheckpointPositions(layout))
        candidates.push_back(candidate.position);
    // Emptied so that checkpoints are compared only with each other; after the loop its size is
    // the number of distinct checkpoints accepted.
    used.clear();
    for (const auto& checkpoint : settings.checkpointPositions) {
        const Vector cell = Cell(checkpoint);
        if (!Contains(candidates, cell) || Contains(used, cell))
            return Refuse("checkpoint " + cell.ToString());
        used.push_back(cell);
    }
    // Too few and too many are both refused: a layout with 3 checkpoints takes neither 2 nor 4.
    if (static_cast<int>(used.size()) != layout.CheckpointsCount())
        return Refuse("the number of checkpoints");
    const std::vector<Vector> antennas = BoardConstruction::GetPossibleAntennaPositions(layout);
    // A layout without antenna candidates offers nothing to compare with, so the position is then
    // not checked.
    if (!antennas.empty() && !Contains(antennas, Cell(settings.antennaPosition)))
        return Refuse("the antenna");
    return true;
}

}  // namespace

std::optional<OnlineMatchStart::Launch> OnlineMatchStart::FromSettings(
    const FirebaseManager::StartMatchData& settings, const std::string& playerId, bool cloudWithAi,
    int aiLevel, const Limits& limits) {
    // The layout serves the check alone and is freed on return; the launch carries the course by
    // its name.
    const std::unique_ptr<BoardConfig> layout = CreateLayout(settings.boardConfig);
    if (!layout) {
        Refuse("there is no course " + settings.boardConfig);
        return std::nullopt;
    }
    if (!CellsFit(settings, *layout)) return std::nullopt;

    Launch result;
    GameLaunch& launch = result.launch;
    launch.mode = GameLaunch::CLASSIC;
    launch.course = settings.boardConfig;
    for (size_t i = 0; i < settings.players.size(); ++i) {
        const FirebaseManager::PlayerData& player = settings.players[i];
        const FirebaseManager::SelectionData& selection = player.playerSelection;
        Log::Info("Reading player data, uid = " + selection.id + ", name = " + selection.name +
                  ", i = " + std::to_string(selection.pawnIndex));
        GameLaunch::Seat seat;
        seat.name = selection.name;
        seat.uid = selection.id;
        // The own id is tested first, so this device's player stays MAIN even when `cloudWithAi`
        // turns the others into AI.
        seat.type = selection.id == playerId ? Player::Type::MAIN
                    : cloudWithAi            ? Player::Type::AI
                                             : Player::Type::CLOUD;
        // The index comes from the settings and must end up as an existing model: -1 becomes 0,
        // and PAWN_MODEL_COUNT becomes the last model. The log line before shows the raw index,
        // the one after it the clamped one.
        seat.model = std::clamp(selection.pawnIndex, 0, BoardAssets::PAWN_MODEL_COUNT - 1);
        seat.portrait = static_cast<int>(i);
        seat.color = ColorToPacked(BoardAssets::PlayerColor(player.colorIndex));
        Log::Info("Creating player data, uid = " + seat.uid + ", name = " + seat.name +
                  ", type = " + TypeName(seat.type) + ", i = " + std::to_string(seat.model));
        launch.players.push_back(std::move(seat));
    }
    launch.playerTimer = true;
    launch.instructionSeconds = limits.instructionSeconds;
    launch.actionSeconds = limits.actionSeconds;
    launch.aiLevel = aiLevel;
    // Start cells keep the order of the seats, so entry i belongs to player i, the same pairing
    // that CellsFit checked.
    for (size_t i = 0; i < settings.players.size(); ++i)
        result.boardData.startPositions.push_back(Cell(settings.startPositions[i]));
    for (const auto& checkpoint : settings.checkpointPositions)
        result.boardData.checkpointPositions.push_back(Cell(checkpoint));
    result.boardData.antennaPosition = Cell(settings.antennaPosition);
    return result;
}

bool OnlineMatchStart::StartOnline(const FirebaseManager::StartMatchData& settings,
                                   const std::string& playerId, int aiLevel, const Limits& limits) {
    ApplicationManager* manager = ApplicationManager::instance;
    if (!manager) {
        Log::Error("OnlineMatchStart: no application to start the online game in");
        return false;
    }
    std::optional<Launch> start =
        FromSettings(settings, playerId, GameManager::CloudWithAi(), aiLevel, limits);
    if (!start) return false;
    Settings& gameSettings = GameManager::settings();
    // OnlineMenuFlow::OnDestroy also reads this flag, to decide whether it cancels the
    // matchmaking.
    gameSettings.cloudBased = true;
    gameSettings.cloudWaitTime = limits.cloudWaitSeconds;
    // A reference, so the assignments below write into the manager's own record and not into a
    // copy.
    ClassicGameData& record = manager->FreshClassicGameData();
    record = start->launch.NewClassicRecord();
    // Has to follow the assignment of the whole record, which would overwrite board data set
    // earlier.
    record.boardData = std::move(start->boardData);
    GameManager::LoadClassic();
    return true;
}

}  // namespace gs
