#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Equipment.h"
#include "model/Vector.h"

namespace gs {

class Tile;

// Lights the cheapest route from its robot to the robot's next checkpoint,
// without regard to the robot's cards. The classic mode gives one to every
// human player; it never goes into a holster. The route is searched again
// only when the robot has moved or its next checkpoint has changed.
//
// The path search belongs to the computer players and the lights to the
// board view, both above the model: they plug themselves in through
// `routeSearch` and `routeLights` at start-up. Without a search there is no
// route; without lights nothing is shown.
class Device_CheapNavigator : public Device {
public:
    // A route found by the path search: its tiles from the start on, and the
    // text of its costs for the log.
    struct Route {
        std::vector<const Tile*> tiles;
        std::string costText;
    };
    // Finds the cheapest route from `start` to `target` on the board.
    using RouteSearch =
        std::function<std::optional<Route>(const Board& board, const Tile& start, const Tile& target)>;
    // Switches the lights of the route's tiles on (with a colour, or the
    // default light without one) or off.
    using RouteLights =
        std::function<void(const std::vector<const Tile*>& tiles, bool on, std::optional<uint32_t> color)>;

    static RouteSearch routeSearch;
    static RouteLights routeLights;

    // A navigator lighting its route in the default way.
    Device_CheapNavigator();
    // A navigator lighting its route in the player's colour, brightened.
    explicit Device_CheapNavigator(uint32_t playerColor);

    std::unique_ptr<Equipment> Copy() const override {
        return std::make_unique<Device_CheapNavigator>(*this);
    }
    std::string_view GetCardSymbol() const override { return "CheapNavigatorPrefab"; }

    // Searches the route again when the robot or its next checkpoint has
    // changed, then lights the route.
    void Activate(Board& board, Pawn& pawn) override;
    // Switches the route's lights off.
    void DeActivate(Board& board, Pawn& pawn) override;

    // A packed colour with each channel, alpha included, multiplied by 1.5,
    // kept within 0-255 and rounded half to even.
    static uint32_t Brighten(uint32_t color);

    // The route last found (not stored).
    std::vector<const Tile*> path;
    // The robot position and the checkpoint tile the route was searched for.
    Vector start;
    const Tile* target = nullptr;
    // The light colour, used when `useColor` is set.
    uint32_t color = 0;
    bool useColor = false;
};

}  // namespace gs
