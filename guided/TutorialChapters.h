#pragma once

#include "guided/Chapter.h"

namespace gs {

// The seven chapters of the tutorial, in play order. Each is a script on the
// tutorial's board with the robots "Player" (the person's) and "Ai1" (moved by
// the script), and in "Belts and Gears" a third robot "Dummy". Every script
// begins by placing the robots it uses, so a chapter can be replayed; the
// robots' damage and equipment carry over from one chapter to the next.

// "Intro": the robots, the registers, the action buttons and every kind of board tile.
class IntroChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

// "Actions": the action buttons, and a round the person programs while "Ai1" plays its own cards.
class InstructionsChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

// "Belts and Gears": belts of both speeds with and without their turns, a
// robot stopping another on a belt, and the gears.
class ConveyorBeltChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

// "Pushers": a pusher that acts on the odd registers only.
class PusherChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

// "Damage": the board's laser and the robot's own, fewer cards and locked
// registers with damage, and the ways to repair.
class DamageChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

// "Equipment": the inventory, a workshop purchase and the three classes of equipment.
class EquipmentChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

// "Checkpoints": touching the checkpoints in order, the home position and the flags.
class OutroChapter : public Chapter {
public:
    using Chapter::Chapter;
    Routine StartChapter() override;
};

}  // namespace gs
