/*
 * Compares what RoundTexts::Of returns for hand-built round events with the exact wording
 * expected, so a changed quote, line break or full stop fails the test. The events are plain
 * values, and no screen or scene is set up.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/RoundTexts.h"

namespace gs {
namespace {

using Kind = RoundEvent::Kind;

// The events whose texts the round's figures make up: the named turn, the
// waiting display for one player or for several, the holster's room.
TEST(RoundTexts, EventsAreWordedWithTheirFigures) {
    struct Case {
        RoundEvent event;
        std::string text;
    };
    // The last figure is left out where the wording does not need it. In the waiting events it
    // picks the wording: 1 names the player, while 2 or 3 gives the plural text without "Rex". In
    // HOLSTER_FULL it is printed, so 8 ends the sentence.
    const Case cases[] = {
        {{Kind::PROGRAMMING_TURN, "Ann", "a"}, "Player \"Ann\"\nprogramming"},
        {{Kind::WEAPON_TURN, "Ann", "a"}, "Player \"Ann\"\nweapon selection"},
        {{Kind::RESPAWN_TURN, "Ann", "a"}, "Player \"Ann\"\nrespawn selection"},
        {{Kind::WORKSHOP_TURN, "Ann", "a"}, "Player \"Ann\"\nat workshop"},
        {{Kind::DESTROYED, "Bot 2", "b"}, "Bot 2 has been destroyed."},
        {{Kind::FINISHED, "Bot 2", "b"}, "Bot 2 has finished."},
        {{Kind::RESPAWNED, "Bot 2", "b"}, "Bot 2 has respawned"},
        {{Kind::HOLSTER_FULL, "Ann", "a", 8},
         "You are not allowed to shop for more items, the maximum to own is 8"},
        {{Kind::WAITING_FOR_WEAPONS, "Rex", "r", 1}, "Waiting for 'Rex' selecting weapon"},
        {{Kind::WAITING_FOR_WEAPONS, "Rex", "r", 3}, "Waiting for players selecting weapons"},
        {{Kind::WAITING_FOR_ITEMS, "Rex", "r", 1}, "Waiting for 'Rex' selecting item"},
        {{Kind::WAITING_FOR_ITEMS, "Rex", "r", 2}, "Waiting for players selecting items"},
        {{Kind::WAITING_FOR_SPAWN, "Rex", "r", 1}, "Waiting for 'Rex' selecting spawn location"},
        {{Kind::WAITING_FOR_PROGRAMS, {}, {}, 4}, "Waiting for players selecting instructions"},
        {{Kind::PLAYER_DROPPED, "Rex", "r"}, "Rex disconnected from game"},
        {{Kind::DISCONNECTED, "Ann", "a"}, "disconnected from the game server"},
    };
    // A mismatch is reported and the loop goes on to the remaining events.
    for (const Case& c : cases) EXPECT_EQ(RoundTexts::Of(c.event), c.text);
}

}  // namespace
}  // namespace gs
