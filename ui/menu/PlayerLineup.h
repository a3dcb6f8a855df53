#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/GameLaunch.h"

namespace gs {

class BoardConfig;

// The players of a classic game as the main menu seats them: the people
// chosen one after another on the robot panel (name, robot model, colour), and
// then, up to the players option and the course's start tiles, computer
// players "Ai1", "Ai2", ... who all drive one robot model left over by the
// people and the first colour left over by them. A person's name is the
// player's uid and its key in the saved game, so a name is accepted only when
// it cannot be taken for a computer player's, does not begin with a blank and
// is no earlier person's.
class PlayerLineup {
public:
    // One person chosen on the robot panel.
    struct PlayerSelectionData {
        // The robot model (the showroom's index).
        int pawnIndex = 0;
        std::string name;
        // Packed RGBA, red in the lowest byte.
        uint32_t color = 0;
    };

    // The options of the set-up panel and what the menu offers, that decide the rest of the table.
    struct Options {
        // The players option's value: people and computer players together.
        int players = 4;
        // The player clock's seconds (-1: no clock).
        int timeValue = -1;
        // The computer-level slider's position.
        int aiLevel = 0;
        // The colour of every colour toggle, in child order.
        std::vector<uint32_t> toggleColors;
        // The showroom's number of robot models.
        int modelCount = 1;
    };

    // True when a person may be confirmed under `name`: not empty, not
    // beginning with "Ai" or a blank, and no name of `chosen`.
    static bool NameAllowed(const std::string& name, const std::vector<PlayerSelectionData>& chosen);

    // The launch of a classic game on `layout` (its class name is the course)
    // with `humans` in order and the computer players after them, up to the
    // players option and at most the layout's start tiles. The robot model of
    // the computer players is drawn from the shared generator.
    static GameLaunch ClassicLaunch(const BoardConfig& layout, const std::vector<PlayerSelectionData>& humans,
                                    const Options& options);
    // The seat count of such a game: the players option, at most the start tiles.
    static int PlayerCount(const BoardConfig& layout, int players);
};

}  // namespace gs
