#pragma once

#include <functional>

namespace gs {

class Pawn;

// How the board's construction reaches the robots' floating badges, which the
// interface above the view makes: the badges' canvas installs the two calls
// when it wakes and takes them away when it goes. Without a canvas (headless
// runs, the rules' tests) robots get no badge. Main thread only.
class PawnBadges {
public:
    struct Hooks {
        // Makes the robot's badge and keeps it as the robot's `info`.
        std::function<void(Pawn&)> create;
        // Destroys every badge at once.
        std::function<void()> destroyAll;
    };

    // Replaces the installed calls.
    static void Install(Hooks hooks);
    // Removes them.
    static void Uninstall();

    // Passes the request to the installed call, if any.
    static void Create(Pawn& pawn);
    static void DestroyAll();

private:
    static Hooks& Installed();
};

}  // namespace gs
