#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace gs {

class Weapon;

// The record of the weapon each robot fired in each register of the last
// executed round, so that the round can be replayed without asking the
// players again. Kept in memory by the mode that plays rounds, never saved.
// It refers to the weapon objects that fired; the replay fires those objects
// again from the robots that still hold them.
class RecordPlayer {
public:
    // One shot: the weapon that fired and the uid of the robot it hit.
    struct PawnAction {
        const Weapon* weapon = nullptr;
        std::string target;
    };
    // The shots of one register by shooter uid, in the order of firing.
    using Actions = OrderedMap<std::string, PawnAction>;

    // Starts a new record of Settings::maxSlotSize empty registers.
    void StartRecording();
    // Turns to playing the record back; the registers and the count stay.
    void StartPlaying();
    // True once every register was passed since recording started.
    bool HasCompleteRecord() const;
    // Points the record at register `index`.
    void Phase(int index);
    // Records a shot of the current register.
    void NewRecord(const std::string& key, const Weapon& weapon, const std::string& target);
    // The shots of the current register, or null when none was recorded there.
    const Actions* Record() const;

    // True while recording, false while playing back.
    bool record = false;
    int phase = -1;
    int N_phaseUpdates = 0;

private:
    std::vector<std::optional<Actions>> actions;
};

}  // namespace gs
