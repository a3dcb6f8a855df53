#include "rounds/ScreenChooser.h"

#include <algorithm>
#include <string>

#include "model/CommonGameData.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"

namespace gs {

namespace {

bool Holds(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// The chosen weapon when it is one of the shooter's weapons with a target, else null.
const Weapon* TargetingWeapon(const WeaponPlanner::Targets& targets, const Weapon* chosen) {
    if (!chosen) return nullptr;
    for (const auto& [target, weapons] : targets)
        if (std::find(weapons.begin(), weapons.end(), chosen) != weapons.end()) return chosen;
    return nullptr;
}

}  // namespace

ScreenChooser::ScreenChooser(PlayManager& manager) : manager(manager) {}

Routine ScreenChooser::CallUp(const Player& player, RoundEvent notice) {
    manager.ShowMainPlayerName(&player);
    if (manager.MoreThanOneMainPlayerLeft())
        co_await manager.Screens().notices->WaitForPlayerNotifier(notice);
}

Routine ScreenChooser::ChooseWeapon(WeaponChoice& choice) {
    const RoundScreens& screens = manager.Screens();
    const RoundEvent notice{RoundEvent::Kind::WEAPON_TURN, choice.pawn.name, choice.pawn.uid};
    co_await CallUp(choice.player, notice);
    ChoiceScreen* overlay = screens.choices;
    const Pawn* pawn = &choice.pawn;
    const std::string symbol = "PawnTarget";
    const int selectionTime = PlayManager::PlayerActionTime();
    PlayManager::TimedSelectionCheck chosen = [overlay, pawn] {
        return overlay->SelectedWeapon(*pawn) != nullptr;
    };
    PlayManager::TimedSelectionExpiration noExpiration;
    PlayManager::TimedSelectionTick tick = [&left = choice.secondsLeft](int seconds) { left = seconds; };
    co_await manager.WaitForTimedSelection(symbol, selectionTime, chosen, noExpiration, tick);
    manager.ShowMainPlayerName(nullptr);
    choice.weapon = TargetingWeapon(choice.targets, overlay->SelectedWeapon(*pawn));
    // Left without a choice, the robot fires its first weapon that has a target.
    if (!choice.weapon) choice.weapon = choice.targets.begin()->second.front();
    if (manager.updateGraphics) overlay->ClearTargets(*pawn);
}

Routine ScreenChooser::ChooseSpawn(SpawnChoice& choice) {
    const RoundScreens& screens = manager.Screens();
    const RoundEvent notice{RoundEvent::Kind::RESPAWN_TURN, choice.pawn.name, choice.pawn.uid};
    co_await CallUp(choice.player, notice);
    screens.notices->ShowMessage({RoundEvent::Kind::RESPAWN_HINT, choice.pawn.name, choice.pawn.uid});
    ChoiceScreen* overlay = screens.choices;
    overlay->StartSpawnSelection(choice.candidates);
    const std::string symbol = "Home";
    const int selectionTime = PlayManager::PlayerActionTime();
    PlayManager::TimedSelectionCheck chosen = [overlay] { return overlay->SelectedSpawn().has_value(); };
    PlayManager::TimedSelectionExpiration noExpiration;
    PlayManager::TimedSelectionTick tick = [&left = choice.secondsLeft](int seconds) { left = seconds; };
    co_await manager.WaitForTimedSelection(symbol, selectionTime, chosen, noExpiration, tick);
    manager.ShowMainPlayerName(nullptr);
    choice.pose = overlay->SelectedSpawn();
    overlay->AbortSpawnSelection();
}

Routine ScreenChooser::ChooseItem(ItemChoice& choice) {
    const RoundScreens& screens = manager.Screens();
    Player& player = choice.player;
    const RoundEvent notice{RoundEvent::Kind::WORKSHOP_TURN, player.name, choice.pawn.uid};
    co_await CallUp(player, notice);
    if (choice.hasRoom) {
        ChoiceScreen* window = screens.choices;
        window->StartShopping(choice.offer, player, choice.shopIndex);
        const std::string symbol = "InfoShop";
        const int selectionTime = PlayManager::PlayerActionTime();
        PlayManager::TimedSelectionCheck closed = [window] { return !window->ShoppingInProgress(); };
        // Time is up: the window closes at once, so that nothing can be bought
        // in it any more, and nothing is bought (online the empty choice is written).
        Player* buyer = &player;
        bool exited = false;
        PlayManager::TimedSelectionExpiration nothing = [window, buyer, &exited] {
            window->ExitShopping();
            exited = true;
            buyer->Shopping(nullptr);
        };
        PlayManager::TimedSelectionTick tick = [&left = choice.secondsLeft](int seconds) { left = seconds; };
        co_await manager.WaitForTimedSelection(symbol, selectionTime, closed, nothing, tick);
        if (!exited) window->ExitShopping();
    } else {
        const int room = GameManager::settings().maxEquipmentInInventory;
        screens.notices->ShowMessage({RoundEvent::Kind::HOLSTER_FULL, player.name, choice.pawn.uid, room});
        player.Shopping(nullptr);
    }
    manager.ShowMainPlayerName(nullptr);
}

void ScreenChooser::NewTurn() {
    filledRegisters.reset();
}

RoutineOf<int> ScreenChooser::ChooseProgram(Player& player) {
    Log::Info(player.name + " drawing instructions");
    filledRegisters.reset();
    manager.PlayerDrawCards(player);
    manager.Screens().programming->StartDrawInstructionSequence(player);
    if (player.autoPlay && manager.mainBoard) player.StartAiCalculation(*manager.mainBoard);
    manager.SaveGameData(true, false);
    Log::Info(player.name + " waiting for execute");
    const int seconds = co_await WaitForProgram(player);
    co_return seconds;
}

RoutineOf<int> ScreenChooser::WaitForProgram(Player& player) {
    // On auto-play the planner's program is taken as it stands.
    if (player.autoPlay) co_return 0;
    const RoundScreens& screens = manager.Screens();
    const double start = Clock::Current().Time();
    const CommonGameData* data = GameManager::commonGameData();
    const int programmingTime = data ? data->playerInstructionTime : 0;
    bool expired = false;
    Player* person = &player;
    const std::string symbol = "Instruction";
    ProgrammingScreen* slots = screens.programming;
    PlayManager::TimedSelectionCheck executed = [slots] { return slots->ExecutePressed(); };
    PlayManager::TimedSelectionExpiration fill = [this, screens, person, &expired] {
        expired = true;
        // A screen nobody programs on fills without a word.
        if (screens.choices->CanChoose())
            screens.notices->ShowMessage({RoundEvent::Kind::TIMER_EXPIRED, person->name, person->uid});
        // A screen that reports no cards leaves the registers the player holds.
        const std::vector<Instruction*> laid = screens.programming->GetCardsInRegister();
        FillRegisters(*person, laid.empty() ? person->cardsInRegister : laid);
    };
    PlayManager::TimedSelectionTick noTick;
    co_await manager.WaitForTimedSelection(symbol, programmingTime, executed, fill, noTick);
    // Online the expiry executes at once; offline the person presses Execute on
    // the filled registers, unless nobody can press it.
    if (expired && !manager.IsOnline())
        while (screens.choices->CanChoose() && !slots->ExecutePressed()) co_await NextFrame();
    co_return static_cast<int>(Clock::Current().Time() - start);
}

Routine ScreenChooser::ContinueProgram(Player& player, bool autostart, bool showResumeMessage) {
    const RoundScreens& screens = manager.Screens();
    filledRegisters.reset();
    if (showResumeMessage)
        screens.notices->ShowMessage({RoundEvent::Kind::RESUMED_WITH_TIMER, player.name, player.uid});
    const bool programmed =
        static_cast<int>(player.cardsInRegister.size()) >= GameManager::settings().maxSlotSize;
    if (player.autoPlay && !programmed) {
        screens.programming->SetupInstructions(player);
        if (manager.mainBoard) player.StartAiCalculation(*manager.mainBoard);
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

void ScreenChooser::FillRegisters(const Player& player, const std::vector<Instruction*>& laid) {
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

    ProgrammingScreen& screen = *manager.Screens().programming;
    screen.DisplayInstructions(registers);
    screen.LockCardsAndSlots();
    filledRegisters = std::move(registers);
}

std::vector<Instruction*> ScreenChooser::CardsInRegisterSlots() const {
    return filledRegisters ? *filledRegisters : manager.Screens().programming->GetCardsInRegister();
}

std::vector<Instruction*> ScreenChooser::CardsInCacheSlots() const {
    return manager.Screens().programming->GetCardsInCache();
}

}  // namespace gs
