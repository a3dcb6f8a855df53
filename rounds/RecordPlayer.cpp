/*
 * Keeps the shots of a round in one optional slot per register, with phase naming the slot that
 * writing and reading share. StartRecording sizes the slots, and both starts set phase to -1,
 * which fits no slot, so Phase has to be called before NewRecord or Record.
 */
#include "rounds/RecordPlayer.h"

#include "model/GameManager.h"
#include "platform/core/Log.h"

namespace gs {

void RecordPlayer::StartRecording() {
    phase = -1;
    N_phaseUpdates = 0;
    record = true;
    actions.assign(static_cast<size_t>(GameManager::settings().maxSlotSize), std::nullopt);
}

void RecordPlayer::StartPlaying() {
    phase = -1;
    record = false;
}

bool RecordPlayer::HasCompleteRecord() const {
    // Counts calls of Phase, not distinct registers: with 5 registers the fifth call completes the
    // record.
    return N_phaseUpdates >= GameManager::settings().maxSlotSize;
}

void RecordPlayer::Phase(int index) {
    phase = index;
    ++N_phaseUpdates;
}

void RecordPlayer::NewRecord(const std::string& key, const Weapon& weapon, const std::string& target) {
    if (phase < 0 || phase >= static_cast<int>(actions.size())) {
        Log::Error("RecordPlayer: no register " + std::to_string(phase) + " to record a shot in");
        return;
    }
    std::optional<Actions>& slot = actions[static_cast<size_t>(phase)];
    if (!slot) slot.emplace();
    slot->try_emplace(key, PawnAction{&weapon, target});
}

const RecordPlayer::Actions* RecordPlayer::Record() const {
    if (phase < 0 || phase >= static_cast<int>(actions.size())) return nullptr;
    const std::optional<Actions>& slot = actions[static_cast<size_t>(phase)];
    return slot ? &*slot : nullptr;
}

}  // namespace gs
