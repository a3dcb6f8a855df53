#pragma once

#include <vector>

#include "model/ClassicStats.h"
#include "ui/RoundEvent.h"

namespace gs {

class Player;

// The screens that end a game for this device: the classic result screen and
// the online end panel, and the figures of the play scene that the end of a
// game reports (fast-forward presses and frame rates). Main thread only.
class EndScreen {
public:
    virtual ~EndScreen() = default;

    // The classic result screen for the players with their course entries;
    // with `observe` it can be closed to watch the race on.
    virtual void DisplayClassicGameEndMenu(const std::vector<Player*>& players,
                                           const std::vector<ClassicStats::CourseEntry>& entries,
                                           bool observe) = 0;
    // The online end panel: for a player who left the match (PLAYER_DROPPED)
    // while the game goes on, or for this device's loss of the game server
    // (DISCONNECTED), which ends the game.
    virtual void DisplayDroppedFromCloud(const RoundEvent& event) = 0;

    // Presses of the fast-forward button in this play scene.
    virtual int fastForwards() const = 0;
    // The extremes and the mean of the sampled frame rate (0 before the first sample).
    virtual float maxFrameRate() const = 0;
    virtual float minFrameRate() const = 0;
    virtual float meanFrameRate() const = 0;
};

}  // namespace gs
