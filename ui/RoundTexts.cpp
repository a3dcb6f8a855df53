/*
 * Turns a round event into the English sentence shown for it. Of chooses by kind alone and leaves
 * the repeated patterns to two helpers, one for hand-over notices and one for waits that have a
 * singular and a plural form. Nothing is stored, so equal events give equal texts.
 */
#include "ui/RoundTexts.h"

namespace gs::RoundTexts {

namespace {

// The hand-over notice of the named person's turn.
std::string Turn(const RoundEvent& event, const char* what) {
    // For Anna's programming turn this gives Player "Anna" on the first line and programming on
    // the second.
    return "Player \"" + event.name + "\"\n" + what;
}

// The waiting text for one named player or for several.
std::string Waiting(const RoundEvent& event, const char* several, const char* one) {
    // A count of 2 gives "Waiting for players selecting weapons"; a count of 1 with the name Anna
    // gives "Waiting for 'Anna' selecting weapon". Without a name the plural form is used whatever
    // the count, so no empty quotes appear.
    if (event.count >= 2 || event.name.empty())
        return std::string("Waiting for players selecting ") + several;
    return "Waiting for '" + event.name + "' selecting " + one;
}

}  // namespace

std::string Of(const RoundEvent& event) {
    using Kind = RoundEvent::Kind;
    // There is no default case, which lets compilers warn when a new kind has no text here.
    switch (event.kind) {
        case Kind::PROGRAMMING_TURN:
            return Turn(event, "programming");
        case Kind::WEAPON_TURN:
            return Turn(event, "weapon selection");
        case Kind::RESPAWN_TURN:
            return Turn(event, "respawn selection");
        case Kind::WORKSHOP_TURN:
            return Turn(event, "at workshop");
        case Kind::RESPAWN_HINT:
            return "Select the spawn position and the direction your robot should face.";
        case Kind::RESPAWNED:
            return event.name + " has respawned";
        case Kind::DESTROYED:
            return event.name + " has been destroyed.";
        case Kind::FINISHED:
            return event.name + " has finished.";
        case Kind::HOLSTER_FULL:
            // Here count is the holster's limit, not a number of players.
            return "You are not allowed to shop for more items, the maximum to own is " +
                   std::to_string(event.count);
        case Kind::TIMER_EXPIRED:
            return "Timer expiration. The remaining registers are randomly set.";
        case Kind::RESUMED_WITH_TIMER:
            return "The registers are randomly set because you resumed a game which was aborted when the "
                   "timer "
                   "was running.";
        case Kind::WAITING_FOR_PROGRAMS:
            return "Waiting for players selecting instructions";
        case Kind::WAITING_FOR_COMPUTERS:
            return "Waiting for Ai players";
        case Kind::WAITING_FOR_ACTIONS:
            return "Waiting for players selecting actions";
        case Kind::WAITING_FOR_WEAPONS:
            return Waiting(event, "weapons", "weapon");
        case Kind::WAITING_FOR_SPAWN:
            return "Waiting for '" + event.name + "' selecting spawn location";
        case Kind::WAITING_FOR_ITEMS:
            return Waiting(event, "items", "item");
        case Kind::PLAYER_DROPPED:
            return event.name + " disconnected from game";
        case Kind::DISCONNECTED:
            return "disconnected from the game server";
    }
    // Reached only when kind holds a value outside the enumerators.
    return {};
}

}  // namespace gs::RoundTexts
