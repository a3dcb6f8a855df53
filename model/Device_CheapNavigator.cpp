/*
 * Keeps a route from a robot to its next checkpoint and switches its lights through two plugged-in
 * functions. Activate searches only when the start or target differs from the remembered pair,
 * then lights whatever path it holds. DeActivate darkens the path but keeps it, so the next
 * Activate can light it again without a search.
 */
#include "model/Device_CheapNavigator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "model/Board.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
constexpr const char* navigatorInformation =
    "Indicates the fastest route to your next checkpoint without considering your instructions.";
}  // namespace

Device_CheapNavigator::RouteSearch Device_CheapNavigator::routeSearch;
Device_CheapNavigator::RouteLights Device_CheapNavigator::routeLights;

Device_CheapNavigator::Device_CheapNavigator() : Device("Cheap Navigator", navigatorInformation) {}

Device_CheapNavigator::Device_CheapNavigator(uint32_t playerColor)
    : Device("Cheap Navigator", navigatorInformation), color(Brighten(playerColor)), useColor(true) {}

uint32_t Device_CheapNavigator::Brighten(uint32_t packed) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float channel = static_cast<float>((packed >> shift) & 0xFFu) * 1.5f;
        // Capping comes before rounding, so a channel stays within its 8 bits: 200 gives 300 and
        // becomes 255, while 99 gives 148.5 and rounds to the even 148.
        const auto value = static_cast<uint32_t>(std::nearbyint(std::min(channel, 255.0f)));
        result |= value << shift;
    }
    return result;
}

void Device_CheapNavigator::Activate(Board& board, Pawn& pawn) {
    const auto began = std::chrono::steady_clock::now();
    const Tile* checkpoint = board.GetCheckPointTileWithIndex(pawn.NextCptIndex());
    if (checkpoint && (pawn.position != start || checkpoint != target)) {
        // The old lights must go off before the path is cleared, since DeActivate reads the path
        // to know which tiles to darken.
        DeActivate(board, pawn);
        path.clear();
        // Remembered before the search, so a search without a result leaves the path empty and is
        // not repeated until the robot or checkpoint changes.
        start = pawn.position;
        target = checkpoint;
        const Tile* startTile = board.IsTile(start) ? board.Item(start) : nullptr;
        if (startTile && routeSearch) {
            if (std::optional<Route> route = routeSearch(board, *startTile, *checkpoint)) {
                path = std::move(route->tiles);
                Log::Info("CheapNavigator: " + route->costText);
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        Log::Info("CheapNavigator: Navigator took " + std::to_string(took.count()));
    }
    if (!path.empty() && routeLights)
        routeLights(path, true, useColor ? std::optional<uint32_t>(color) : std::nullopt);
}

void Device_CheapNavigator::DeActivate(Board&, Pawn&) {
    if (!path.empty() && routeLights) routeLights(path, false, std::nullopt);
}

}  // namespace gs
