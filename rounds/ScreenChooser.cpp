#include "rounds/ScreenChooser.h"

#include <algorithm>
#include <cstdlib>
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

// A card the person may lay in a free register: one of its hand or its cache.
bool InHand(const Player& player, const Instruction* card) {
    return card && (Holds(player.cards, card) || Holds(player.cardsInCache, card));
}

// True when `shown` is a whole program the person can have laid: one card per
// register, each of its hand, its cache or its locked registers, none twice;
// or a power-down.
bool WholeProgram(const Player& player, const std::vector<Instruction*>& shown) {
    if (static_cast<int>(shown.size()) != GameManager::settings().maxSlotSize) return false;
    // A power-down: a Repair card in every register.
    if (std::all_of(shown.begin(), shown.end(),
                    [](const Instruction* card) { return dynamic_cast<const Instruction_Repair*>(card); }))
        return true;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Instruction* card = shown[i];
        if (!card || (!InHand(player, card) && !Holds(player.cardsInLockedRegister, card))) return false;
        if (std::find(shown.begin() + static_cast<long>(i) + 1, shown.end(), card) != shown.end())
            return false;
    }
    return true;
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
    // Only a pose on an offered tile, facing one of the four ways, is a choice.
    if (choice.pose) {
        const Vector heading = choice.pose->orientation;
        const bool offered = std::find(choice.candidates.begin(), choice.candidates.end(),
                                       choice.pose->position) != choice.candidates.end();
        const bool straight = std::abs(heading.x) + std::abs(heading.z) == 1;
        if (!offered || !straight) {
            Log::Error("PlayManager: the respawn pose chosen for " + choice.pawn.name + " was not offered");
            choice.pose.reset();
        }
    }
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
    laidOnScreen.clear();
}

RoutineOf<int> ScreenChooser::ChooseProgram(Player& player) {
    Log::Info(player.name + " drawing instructions");
    filledRegisters.reset();
    laidOnScreen.clear();
    manager.PlayerDrawCards(player);
    ProgrammingScreen& screen = *manager.Screens().programming;
    screen.StartDrawInstructionSequence(player);
    // On auto-play a screen without a planner of its own has the person's planner program.
    const bool onScreen = !player.autoPlay || screen.RunsAutoPlay();
    if (!onScreen && manager.mainBoard) player.StartAiCalculation(*manager.mainBoard);
    manager.SaveGameData(true, false);
    Log::Info(player.name + " waiting for execute");
    const int seconds = co_await WaitForProgram(player, onScreen);
    co_return seconds;
}

RoutineOf<int> ScreenChooser::WaitForProgram(Player& player, bool onScreen) {
    // On auto-play the planner's program is taken as it stands.
    if (!onScreen) co_return 0;
    const RoundScreens& screens = manager.Screens();
    ProgrammingScreen* slots = screens.programming;
    if (player.autoPlay) {
        // The screen's own planner lays the program and presses Execute: no clock runs.
        while (screens.choices->CanChoose() && !slots->ExecutePressed()) co_await NextFrame();
        TakeShownProgram(player);
        co_return 0;
    }
    const double start = Clock::Current().Time();
    const CommonGameData* data = GameManager::commonGameData();
    const int programmingTime = data ? data->playerInstructionTime : 0;
    bool expired = false;
    Player* person = &player;
    const std::string symbol = "Instruction";
    PlayManager::TimedSelectionCheck executed = [slots] { return slots->ExecutePressed(); };
    PlayManager::TimedSelectionExpiration fill = [this, screens, person, &expired] {
        expired = true;
        // A screen nobody programs on fills without a word.
        if (screens.choices->CanChoose())
            screens.notices->ShowMessage({RoundEvent::Kind::TIMER_EXPIRED, person->name, person->uid});
        // A screen that reports no cards leaves the registers the player holds.
        const std::vector<Instruction*> laid = screens.programming->GetRegisterSlotCards();
        const bool none =
            std::all_of(laid.begin(), laid.end(), [](const Instruction* card) { return !card; });
        FillRegisters(*person, none ? person->cardsInRegister : laid);
    };
    PlayManager::TimedSelectionTick noTick;
    co_await manager.WaitForTimedSelection(symbol, programmingTime, executed, fill, noTick);
    // Online the expiry executes at once; offline the person presses Execute on
    // the filled registers, unless nobody can press it.
    if (expired && !manager.IsOnline())
        while (screens.choices->CanChoose() && !slots->ExecutePressed()) co_await NextFrame();
    if (!expired) TakeShownProgram(player);
    co_return static_cast<int>(Clock::Current().Time() - start);
}

void ScreenChooser::TakeShownProgram(Player& player) {
    if (!manager.Screens().choices->CanChoose()) return;
    laidOnScreen = player.uid;
    const std::vector<Instruction*> shown = manager.Screens().programming->GetRegisterSlotCards();
    if (WholeProgram(player, shown)) return;
    // The screen let a program through that the person cannot have laid: it is
    // filled again from the hand, and shown so.
    Log::Error("PlayManager: the registers shown for " + player.name +
               " are not a program of its cards; the free registers are filled at random");
    FillRegisters(player, shown);
}

bool ScreenChooser::ProgramLaidOnScreen(const std::string& uid) const {
    return !laidOnScreen.empty() && laidOnScreen == uid;
}

Routine ScreenChooser::ContinueProgram(Player& player, bool autostart, bool showResumeMessage) {
    const RoundScreens& screens = manager.Screens();
    filledRegisters.reset();
    laidOnScreen.clear();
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
    co_await WaitForProgram(player, true);
}

void ScreenChooser::FillRegisters(const Player& player, const std::vector<Instruction*>& laid) {
    const int slots = GameManager::settings().maxSlotSize;
    const int free = std::max(0, slots - static_cast<int>(player.cardsInLockedRegister.size()));

    // Each card the person laid in a free register keeps it, once; empty moves count as empty.
    std::vector<Instruction*> registers(static_cast<size_t>(free), nullptr);
    for (int i = 0; i < free && i < static_cast<int>(laid.size()); ++i) {
        Instruction* card = laid[static_cast<size_t>(i)];
        if (!InHand(player, card) || dynamic_cast<Instruction_Dummy*>(card) ||
            Holds(player.cardsInLockedRegister, card) || Holds(registers, card))
            continue;
        registers[static_cast<size_t>(i)] = card;
    }
    // The free registers left get random cards of the hand, the cache included.
    std::vector<Instruction*> hand;
    for (const std::vector<Instruction*>* list : {&player.cardsInCache, &player.cards})
        for (Instruction* card : *list)
            if (card && !Holds(registers, card) && !Holds(player.cardsInLockedRegister, card) &&
                !Holds(hand, card))
                hand.push_back(card);
    Utility::RandomizeList(hand);
    auto next = hand.begin();
    for (Instruction*& card : registers)
        if (!card && next != hand.end()) card = *next++;
    registers.insert(registers.end(), player.cardsInLockedRegister.begin(),
                     player.cardsInLockedRegister.end());

    ProgrammingScreen& screen = *manager.Screens().programming;
    screen.DisplayInstructions(registers);
    screen.LockCardsAndSlots();
    std::erase(registers, nullptr);
    filledRegisters = std::move(registers);
}

std::vector<Instruction*> ScreenChooser::CardsInRegisterSlots() const {
    return filledRegisters ? *filledRegisters : manager.Screens().programming->GetCardsInRegister();
}

std::vector<Instruction*> ScreenChooser::CardsInCacheSlots() const {
    return manager.Screens().programming->GetCardsInCache();
}

}  // namespace gs
