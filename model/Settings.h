#pragma once

#include <algorithm>
#include <string>

namespace gs {

// The game-wide settings record: one instance for the whole application, created
// by the game manager when it wakes and never saved as a whole. The read-only
// fields keep their defaults for the whole run; the others are set by the menus,
// the options and the game being loaded.
class Settings {
public:
    // Speed of the board animations.
    enum class AnimationSpeed { NORMAL = 0, FAST = 1, OFF = 2 };

    // Durations in seconds for one animation speed.
    struct AnimationTimes {
        float move = 0;      // a move animation
        float rotation = 0;  // a turn animation
        float minimum = 0;   // the shortest an animation that plays a clip lasts
    };

    // The durations for `speed`: NORMAL 1 / 0.5 / 0.5, FAST 0.5 / 0.25 / 0.25, otherwise zeros.
    static AnimationTimes GetAnimationTimes(AnimationSpeed speed);

    const std::string mainBoardName = "main";
    const int numAiThreads = 1;
    // Registers of a program.
    const int maxSlotSize = 5;
    // Fastest belt speed; belt passes run from it down to 1.
    const int maxBeltSpeed = 2;
    // Most pieces of equipment a robot may hold.
    const int maxEquipmentInInventory = 8;
    const bool useGrayScaleHUD = false;

    // The running game is an online game.
    bool cloudBased = false;
    // Seconds added to every wait for remote players' decisions.
    int cloudWaitTime = 0;
    // Computer players compute on worker threads.
    bool useAiThreads = false;
    // Hand slots shown on screen and the initial capacity of a hand.
    int maxHandSize = 0;
    // Life of a robot at full health.
    int startLife = 0;

    // The largest hand the rules deal: a robot at full life whose holster is
    // full of memory extensions, each of which adds a card.
    int LargestHand() const { return std::max(startLife, 0) + maxEquipmentInInventory; }
    AnimationSpeed animationSpeed = AnimationSpeed::NORMAL;
    bool doubleTapZoom = false;
    bool lowQualityGraphics = false;
    bool showGameMessages = false;
    bool frameRateWarning = false;
};

}  // namespace gs
