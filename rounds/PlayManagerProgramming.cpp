// The play manager's part of a person's programming step after the start
// step: dealing, auto-play, the programming clock, the random fill of the free
// registers when the time runs out, the save with the timer flag, and the
// resumption of a saved step. The screen shows the hand and the registers and
// reports what the person did.
#include <algorithm>

#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "rounds/PlayManager.h"

namespace gs {

namespace {

bool Holds(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

}  // namespace

void PlayManager::StartDrawInstructionSequence(Player& player) {
    filledRegisters.reset();
    PlayerDrawCards(player);
    screens.programming->StartDrawInstructionSequence(player);
    if (player.autoPlay && mainBoard) player.StartAiCalculation(*mainBoard);
    SaveGameData(true, false);
}

RoutineOf<int> PlayManager::WaitForProgram(Player& player) {
    // On auto-play the planner's program is taken as it stands.
    if (player.autoPlay) co_return 0;
    const double start = Clock::Current().Time();
    const CommonGameData* data = GameManager::commonGameData();
    const int programmingTime = data ? data->playerInstructionTime : 0;
    bool expired = false;
    Player* person = &player;
    const std::string symbol = "Instruction";
    TimedSelectionCheck executed = [this] { return screens.programming->ExecutePressed(); };
    TimedSelectionExpiration fill = [this, person, &expired] {
        expired = true;
        // A screen nobody programs on fills without a word.
        if (screens.choices->CanChoose())
            screens.notices->ShowMessage({RoundEvent::Kind::TIMER_EXPIRED, person->name, person->uid});
        // A screen that reports no cards leaves the registers the player holds.
        std::vector<Instruction*> laid = screens.programming->GetCardsInRegister();
        FillRegisters(*person, laid.empty() ? person->cardsInRegister : laid);
    };
    TimedSelectionTick noTick;
    co_await WaitForTimedSelection(symbol, programmingTime, executed, fill, noTick);
    // Online the expiry executes at once; offline the person presses Execute on the filled registers.
    if (expired && !GameManager::settings().cloudBased)
        while (!screens.programming->ExecutePressed()) co_await NextFrame();
    co_return static_cast<int>(Clock::Current().Time() - start);
}

Routine PlayManager::ContinueProgramming(Player& player, bool autostart, bool showResumeMessage) {
    filledRegisters.reset();
    if (showResumeMessage)
        screens.notices->ShowMessage({RoundEvent::Kind::RESUMED_WITH_TIMER, player.name, player.uid});
    const bool programmed =
        static_cast<int>(player.cardsInRegister.size()) >= GameManager::settings().maxSlotSize;
    if (player.autoPlay && !programmed) {
        screens.programming->SetupInstructions(player);
        if (mainBoard) player.StartAiCalculation(*mainBoard);
        co_return;
    }
    // With autostart, and on auto-play with the whole program saved, the free registers fill at once.
    if (autostart || player.autoPlay) {
        screens.programming->SetupInstructions(player);
        FillRegisters(player, player.cardsInRegister);
        co_return;
    }
    screens.programming->StartDrawInstructionSequence(player);
    co_await WaitForProgram(player);
}

void PlayManager::FillRegisters(const Player& player, const std::vector<Instruction*>& laid) {
    const int slots = GameManager::settings().maxSlotSize;
    const int free = std::max(0, slots - static_cast<int>(player.cardsInLockedRegister.size()));

    std::vector<Instruction*> registers;
    for (Instruction* card : laid) {
        if (static_cast<int>(registers.size()) == free) break;
        if (!card || dynamic_cast<Instruction_Dummy*>(card) || Holds(player.cardsInLockedRegister, card))
            continue;
        registers.push_back(card);
    }
    std::vector<Instruction*> hand;
    for (Instruction* card : player.cards)
        if (card && !Holds(registers, card) && !Holds(player.cardsInLockedRegister, card))
            hand.push_back(card);
    Utility::RandomizeList(hand);
    for (Instruction* card : hand) {
        if (static_cast<int>(registers.size()) >= free) break;
        registers.push_back(card);
    }
    registers.insert(registers.end(), player.cardsInLockedRegister.begin(),
                     player.cardsInLockedRegister.end());

    screens.programming->DisplayInstructions(registers);
    screens.programming->LockCardsAndSlots();
    filledRegisters = std::move(registers);
}

std::vector<Instruction*> PlayManager::CardsInRegisterSlots() const {
    return filledRegisters ? *filledRegisters : screens.programming->GetCardsInRegister();
}

std::vector<Instruction*> PlayManager::CardsInCacheSlots() const {
    return screens.programming->GetCardsInCache();
}

}  // namespace gs
