// The HUD's programming step: the register and hand rows, dealing, the
// programming loop with its Wait and Execute sets, the locked and damaged
// registers, the cache, power-down, Execute and auto-play.
#include <algorithm>
#include <cmath>

#include "model/Board.h"
#include "model/CommonGameData.h"
#include "model/Devices.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/CardUi.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerUi.h"
#include "ui/GuiTemplates.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotRegisterUi.h"
#include "ui/SlotUi.h"
#include "ui/hud/AutoPlayWorker.h"
#include "ui/hud/HUD.h"
#include "ui/hud/HudGame.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

// The register row has five slots, whatever the settings say.
constexpr int registerSlots = 5;
// Both rows are built to this width, which fits inside the 720 units of the RegisterParent node in
// the HUD's screen table.
constexpr float rowWidth = 680.0f;

// A null card gives false, since dynamic_cast of null is null. PoweredDown relies on this to count
// an empty register as no repair.
bool IsRepair(const Instruction* card) {
    return dynamic_cast<const Instruction_Repair*>(card) != nullptr;
}

// A row copied from the container template under `parent`, built with `count` slots.
SlotContainerUi* NewRow(SceneObject& parent, const char* slotTemplate, int count, const std::string& name) {
    // The copy is already in the scene when its row component is looked up, so a copy without one
    // has to be destroyed again before null is returned. Callers must handle null: SetupRegister
    // and SetupHand then return early.
    SceneObject* copy = parent.Runtime().Instantiate(GuiTemplates::SLOT_CONTAINER, &parent);
    SlotContainerUi* row = copy ? copy->GetComponent<SlotContainerUi>() : nullptr;
    if (!row) {
        Log::Error("HUD: there is no row template " + std::string(GuiTemplates::SLOT_CONTAINER));
        if (copy) parent.Runtime().Destroy(*copy);
        return nullptr;
    }
    row->Init(slotTemplate, count, rowWidth, name);
    return row;
}

}  // namespace

// The rows work with raw Instruction pointers, so a card the HUD makes itself, such as a
// power-down repair, needs an owner that outlives the showing. ownedCards is that owner until
// StartNewRound drops the cards no longer shown. A null card is not stored and comes back as null.
Instruction* HUD::Own(std::unique_ptr<Instruction> card) {
    Instruction* own = card.get();
    if (card) ownedCards.push_back(std::move(card));
    return own;
}

// --- The rows ---

void HUD::SetupRegister() {
    SceneObject* parent = registerParent ? &registerParent->Object() : &Object();
    SlotContainerUi* row = NewRow(*parent, GuiTemplates::REGISTER_SLOT, registerSlots, "Register");
    if (!row) return;
    row->SetAnchorBottomCenter();
    row->SetPosition(0.0f, 10.0f);
    // The row starts invisible, as the hand row does in SetupHand.
    row->SetAlpha(0.0f);
    registerUi = Handle<SlotContainerUi>(row);
}

// Builds the hand row anew for each deal, since equipment and life may have changed its size and
// locks. The slots run in a fixed order: cache memory, then extended memory, then health.
// WaitForSetupInstructions depends on the cache slots being first, because it deals the cached
// cards ahead of the others. A hand without slots closes the drawer and leaves handUi empty, which
// callers must check.
void HUD::SetupHand(const Player& player) {
    if (SlotContainerUi* old = handUi.Get()) {
        old->Reset();
        Runtime().Destroy(old->Object());
        handUi.Reset();
    }
    const int cache = player.holster.Count<Device_CacheMemory>();
    const int extended = player.holster.Count<Device_ExtendedMemory>();
    const int health = std::max(0, GameManager::settings().maxHandSize);
    const int count = cache + extended + health;
    if (count <= 0 || !instructionParent) {
        CloseHandWithInstructions();
        return;
    }
    SceneObject* hand = instructionParent->Object().FindChild("Hand");
    SlotContainerUi* row =
        NewRow(hand ? *hand : instructionParent->Object(), GuiTemplates::HAND_SLOT, count, "Instructions");
    if (!row) return;
    row->SetAlpha(0.0f);
    handUi = Handle<SlotContainerUi>(row);

    // The robot's life decides how many health slots take a card.
    int life = health;
    // Without a board or a playing pawn, life stays at the full health count and no slot is
    // locked. The clamp covers a life below zero or above the hand size.
    if (const Board* board = game ? game->MainBoard() : nullptr)
        if (const Pawn* pawn = board->GetPlayingPawn(player.uid)) life = std::clamp(pawn->life, 0, health);
    const std::vector<SlotUi*> slots = row->Slots();
    for (int i = 0; i < count && i < static_cast<int>(slots.size()); ++i) {
        if (i < cache) {
            row->SetupSymbol(i, "CacheMemoryPrefab");
        } else if (i < cache + extended) {
            row->SetupSymbol(i, "ExtendedMemoryPrefab");
        } else if (CardSymbol* heart = row->SetupSymbol(i, "InfoHealth")) {
            // With one cache slot, one extended slot, nine health slots and a life of 7, the row
            // has 11 slots: indices 2 to 8 are alive, while 9 and 10 give 7 and 8, which are not
            // below 7, and are locked.
            const bool alive = i - cache - extended < life;
            heart->SetColor(alive ? GeneralColors::gray : GeneralColors::yellow_dimmed);
            heart->Object().SetLocalScale(glm::vec3(0.5f));
            if (!alive) slots[static_cast<size_t>(i)]->Lock();
        }
    }
}

std::vector<SlotRegisterUi*> HUD::GetRegisterSlots() const {
    std::vector<SlotRegisterUi*> slots;
    if (const SlotContainerUi* row = registerUi.Get())
        for (SlotUi* slot : row->Slots())
            if (auto* registerSlot = dynamic_cast<SlotRegisterUi*>(slot)) slots.push_back(registerSlot);
    return slots;
}

// Skips empty registers, so a position in this list is not a register number. Use
// GetRegisterSlotCards where the register matters.
std::vector<Instruction*> HUD::GetCardsInRegister() const {
    std::vector<Instruction*> cards;
    if (const SlotContainerUi* row = registerUi.Get())
        for (const CardUi* card : row->GetAttachedCards())
            if (card->Card()) cards.push_back(card->Card());
    return cards;
}

// Keeps one entry per slot, with null for an empty one, so index i is register i. PoweredDown
// needs these nulls to tell a full row of repairs from a partly filled one.
std::vector<Instruction*> HUD::GetRegisterSlotCards() const {
    std::vector<Instruction*> cards;
    if (const SlotContainerUi* row = registerUi.Get())
        for (const SlotUi* slot : row->Slots()) {
            const CardUi* card = slot->Occupant();
            cards.push_back(card ? card->Card() : nullptr);
        }
    return cards;
}

std::vector<Instruction*> HUD::GetCardsInCache() const {
    std::vector<Instruction*> cards;
    const Player* player = game ? game->MainPlayer() : nullptr;
    const SlotContainerUi* row = handUi.Get();
    if (!player || !row) return cards;
    const size_t cache = static_cast<size_t>(player->holster.Count<Device_CacheMemory>());
    for (const CardUi* card : row->GetAttachedCards())
        if (cards.size() < cache && card->Card()) cards.push_back(card->Card());
    return cards;
}

// Stops the blinking everywhere before starting it on one slot, so at most one register blinks
// afterwards. An index outside the row, such as -1, just clears the highlight.
void HUD::HighLightRegister(int index) {
    const std::vector<SlotRegisterUi*> slots = GetRegisterSlots();
    for (SlotRegisterUi* slot : slots) slot->BlinkStop();
    if (index >= 0 && index < static_cast<int>(slots.size())) slots[static_cast<size_t>(index)]->BlinkStart();
}

void HUD::HighLightAllRegister(bool status) {
    for (SlotRegisterUi* slot : GetRegisterSlots()) {
        if (status)
            slot->BlinkStart();
        else
            slot->BlinkStop();
    }
}

// Looks for the very same Instruction object, not an equal one: two cards of the same kind are
// told apart by address. The registers are searched before the hand.
CardUi* HUD::ShownCard(const Instruction* card) const {
    if (!card) return nullptr;
    for (const Handle<SlotContainerUi>& row : {registerUi, handUi})
        if (row)
            for (SlotUi* slot : row->Slots())
                if (CardUi* shown = slot->Occupant(); shown && shown->Card() == card) return shown;
    return nullptr;
}

void HUD::PlaceInRegister(int index, Instruction* card) {
    SlotContainerUi* row = registerUi.Get();
    if (!row || !card) return;
    const std::vector<SlotUi*> slots = row->Slots();
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    SlotUi& slot = *slots[static_cast<size_t>(index)];
    if (CardUi* shown = ShownCard(card)) {
        // The card the person sees moves there, out of a carry if it was carried.
        if (shown->lastSlot.Get() != &slot) shown->MoveTo(slot);
        return;
    }
    // The card's place in the list picks its slot, so nulls fill the places before it: index 2
    // gives {null, null, card}. This path is for a card that neither row shows yet.
    std::vector<Instruction*> one(static_cast<size_t>(index) + 1, nullptr);
    one.back() = card;
    row->Activate(&Object(), one, std::nullopt);
}

// Makes the register row match the list while moving cards already on screen instead of making
// them again. An empty list clears the row. Otherwise the list is brought to five entries, padded
// with null or cut, unwanted cards leave, and only then are the wanted ones placed, so that the
// registers they need have been vacated.
void HUD::DisplayInstructions(const std::vector<Instruction*>& instructions) {
    SlotContainerUi* row = registerUi.Get();
    if (!row) return;
    if (instructions.empty()) {
        row->Reset();
        return;
    }
    std::vector<Instruction*> wanted(instructions.begin(), instructions.end());
    wanted.resize(static_cast<size_t>(registerSlots), nullptr);
    // A card is shown once: a repeated entry is dropped.
    for (size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i] && std::find(wanted.begin(), wanted.begin() + static_cast<long>(i), wanted[i]) !=
                             wanted.begin() + static_cast<long>(i))
            wanted[i] = nullptr;
    // Cards of the registers that are not wanted go back to the hand they came
    // from, or go when they belong to no hand.
    const std::vector<SlotUi*> slots = row->Slots();
    // Of a repeated card the first entry stays: {A, B, A} has become {A, B, null, null, null}
    // here.
    for (size_t i = 0; i < slots.size(); ++i) {
        CardUi* shown = slots[i]->Occupant();
        if (!shown || std::find(wanted.begin(), wanted.end(), shown->Card()) != wanted.end()) continue;
        SlotUi* home = shown->homeSlot.Get();
        // A home slot counts only if it belongs to the hand row shown now and is free. If another
        // card has taken it meanwhile, the displaced card is destroyed rather than laid on top of
        // it.
        const bool fromHand =
            home && handUi &&
            std::find(handUi->Slots().begin(), handUi->Slots().end(), home) != handUi->Slots().end();
        if (fromHand && !home->Occupant()) {
            shown->MoveTo(*home);
        } else {
            slots[i]->Reset();
            Runtime().Destroy(shown->Object());
        }
    }
    for (size_t i = 0; i < wanted.size() && i < slots.size(); ++i)
        PlaceInRegister(static_cast<int>(i), wanted[i]);
}

// Locked cards fill the registers from the back, in their own order: with two of them, j = 0 goes
// to index 3 and j = 1 to index 4. The player's register cards are written afterwards from the
// front, so they win where both claim a register.
void HUD::DisplayLockedCards(const Player& player) {
    std::vector<Instruction*> cards(static_cast<size_t>(GameManager::settings().maxSlotSize), nullptr);
    const int locked = static_cast<int>(player.cardsInLockedRegister.size());
    for (int j = 0; j < locked; ++j) {
        const int at = j + registerSlots - locked;
        if (at >= 0 && at < static_cast<int>(cards.size()))
            cards[static_cast<size_t>(at)] = player.cardsInLockedRegister[static_cast<size_t>(j)];
    }
    for (size_t i = 0; i < player.cardsInRegister.size() && i < cards.size(); ++i)
        cards[i] = player.cardsInRegister[i];
    // Clearing first means the cards are laid out afresh, with nothing left over from a row that
    // was moved or locked earlier.
    DisplayInstructions({});
    DisplayInstructions(cards);
    DisplayRegisterSlotVisuals(true, locked);
}

// Locks every card shown and splits the row at `open`. With two locks and a slot size of five,
// open is 3: indices 0 to 2 get the plain lock and follow `status`, while 3 and 4 get the damaged
// lock and show their card's symbol whatever `status` says. Empty registers are not locked and
// only show their own symbol.
void HUD::DisplayRegisterSlotVisuals(bool status, int numberOfLocks) {
    const int open = std::min(registerSlots - numberOfLocks, GameManager::settings().maxSlotSize);
    const std::vector<SlotRegisterUi*> slots = GetRegisterSlots();
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        SlotRegisterUi& slot = *slots[static_cast<size_t>(i)];
        CardUi* card = slot.Occupant();
        if (!card) {
            slot.ShowSymbol(true);
            continue;
        }
        card->Lock();
        if (i < open) {
            slot.Lock();
            card->EnableSymbol(status);
            slot.ShowSymbol(!status);
        } else {
            slot.DamagedLock();
            card->EnableSymbol(true);
            slot.ShowSymbol(false);
        }
    }
}

void HUD::DisplayRegisterDamagedLock(bool status, int numberOfLocks) {
    if (numberOfLocks < 1) return;
    const std::vector<SlotRegisterUi*> slots = GetRegisterSlots();
    for (int k = 0; k < numberOfLocks && k < static_cast<int>(slots.size()); ++k) {
        // Counts back from the last register: in a row of five, two locks touch index 4 and then
        // 3. With `status` false the same slots are reset, so the caller must pass the same number
        // to undo what it set.
        const int index = static_cast<int>(slots.size()) - 1 - k;
        SlotRegisterUi& slot = *slots[static_cast<size_t>(index)];
        if (status) {
            slot.DamagedLock();
            Log::Info("Set damaged lock in register " + std::to_string(index));
        } else {
            slot.Reset();
        }
    }
}

void HUD::LockCardsAndSlots() {
    if (registerUi) registerUi->LockOccupants();
    if (handUi) handUi->LockOccupants();
    // A damaged slot keeps its damaged lock; the plain lock is put only on the others.
    for (SlotRegisterUi* slot : GetRegisterSlots())
        if (!slot->IsDamaged()) slot->Lock();
}

bool HUD::PoweredDown() const {
    const std::vector<Instruction*> cards = GetRegisterSlotCards();
    // The emptiness check is needed because all_of is true for an empty list, so a HUD without a
    // register row would otherwise count as powered down.
    return !cards.empty() && std::all_of(cards.begin(), cards.end(), IsRepair);
}

// --- The turn ---

void HUD::EndTurn() {
    // Stops the programming routine and drops the computer's search, but leaves `turn` alone.
    // Callers that begin a new turn raise the number themselves, which is how routines not held in
    // `programming` learn that they are out of date.
    programming.Stop();
    programming = RoutineHandle();
    autoPlaySearch.reset();
}

// Resets the flags the other turn methods test, so it has to run before Start, Power down or
// Execute can be accepted again. Routines remember the turn number they began with and leave once
// it differs, so a countdown from an earlier round cannot press Start in this one.
void HUD::StartNewRound(bool timer, std::function<void(int)> onTick) {
    EndTurn();
    ++turn;
    usePlayerTimer = timer;
    roundTick = std::move(onTick);
    executePressed = false;
    startPressed = false;
    executeAccepted = false;
    fastPlayTurn = false;
    // The cards the HUD made for the last turn are shown no more: the rows show the player's own now.
    std::erase_if(ownedCards,
                  [this](const std::unique_ptr<Instruction>& card) { return !ShownCard(card.get()); });
    CreateActionPanel_Start();
    const Player* player = game ? game->MainPlayer() : nullptr;
    if (player && player->autoPlay) {
        // Auto-play starts at once, online too.
        startPressed = true;
        CreateActionPanel_Null();
    } else if (GameManager::settings().cloudBased) {
        // The online start countdown: the person starts when it runs out.
        Handle<HUD> self(this);
        const int myTurn = turn;
        // A coroutine keeps its parameters, not a lambda's captures.
        auto countdown = [](Handle<HUD> self, int myTurn) -> Routine {
            const CommonGameData* data = GameManager::commonGameData();
            const int seconds = data ? data->playerActionTime : 0;
            if (self) self->OpenClock("Instruction");
            const double t0 = Clock::Current().RealTime();
            while (self && self->turn == myTurn) {
                // Rounded up, so a time of 30 shows 30 until a full second has passed. Zero is
                // still shown during the last second: 30.5 seconds in, ceil(-0.5) is 0, and only
                // at 31 seconds does -1 end the countdown.
                const int left = static_cast<int>(std::ceil(t0 - Clock::Current().RealTime() + seconds));
                self->SetClock(left);
                if (self->roundTick) self->roundTick(left);
                if (self->executePressed || self->startPressed || left < 0) {
                    self->AbortClock();
                    self->startPressed = true;
                    self->CreateActionPanel_Null();
                    break;
                }
                co_await NextFrame();
            }
        };
        StartRoutine(countdown(self, myTurn));
    }
}

void HUD::StartButton_Callback() {
    if (NoticeShown() || executeAccepted || startPressed) return;
    startPressed = true;
    CreateActionPanel_Null();
}

void HUD::ShutdownButton_Callback() {
    // Power down is a choice of the start step, for the person the notice has called up.
    Player* player = game ? game->MainPlayer() : nullptr;
    if (!player || NoticeShown() || executeAccepted || startPressed) return;
    // The button set's name is the test for the start step, so renaming the "Start" set would make
    // Power down do nothing.
    if (!actionPanel || actionPanel->buttonSetName != "Start") return;
    std::vector<Instruction*> repairs;
    // Own keeps these repairs alive, since the row only receives raw pointers to them.
    for (int i = 0; i < GameManager::settings().maxSlotSize; ++i)
        repairs.push_back(Own(std::make_unique<Instruction_Repair>()));
    SetupHand(*player);
    if (SlotContainerUi* row = registerUi.Get()) {
        row->Reset();
        row->Activate(&Object(), repairs, std::nullopt);
        row->LockOccupants();
    }
    LockCardsAndSlots();
    CreateActionPanel_Execute(false, true);
}

// Three programs are accepted: all five registers laid, at least one card laid during a fast-play
// turn, or a row holding nothing but repairs. A program already accepted, or a notice on screen,
// refuses them all.
bool HUD::ExecuteAcceptable() const {
    if (executeAccepted || NoticeShown()) return false;
    const SlotContainerUi* row = registerUi.Get();
    if (!row) return false;
    const int laid = row->AttachedCardsInSequence();
    return laid == registerSlots || (fastPlayTurn && laid > 0) || PoweredDown();
}

// Both the person's press and AutoPlay end here, so one set of conditions covers both. Setting
// executeAccepted ends the loop in WaitForPlayerTimer and makes a second press fail the check
// above, so a turn is executed once.
void HUD::ExecuteButton_Callback() {
    if (!ExecuteAcceptable()) {
        Log::Info("HUD: Execute refused: the registers are not a whole program, or it was executed already");
        return;
    }
    Log::Info("HUD: Execute button pressed");
    executeAccepted = true;
    // From here on the registers shown are the program: nothing moves them any more.
    LockCardsAndSlots();
    if (buttonDrawer) buttonDrawer->ResetStateMemory();
    executePressed = true;
    CreateActionPanel_Null();
    CloseHandWithInstructions();
}

void HUD::CloseHandWithInstructions() {
    if (instructionParent) instructionParent->Close();
}

void HUD::StartDrawInstructionSequence(const Player& player) {
    if (!game || !game->MainPlayer()) {
        Log::Error("HUD: Player reference is not set");
        return;
    }
    if (buttonDrawer) {
        buttonDrawer->SaveStateMemory();
        buttonDrawer->Close();
    }
    // Ends a programming routine still running before the new one takes its handle. The turn
    // number stays, as this is still the same round. AutoPlay holds only a reference to `player`,
    // so the Player must outlive the routine.
    EndTurn();
    programming = StartRoutine(player.autoPlay ? AutoPlay(player) : WaitForPlayerTimer(false));
    // The routine may have ended the turn at once (a deal without cards).
    if (!executeAccepted) CreateActionPanel_Wait();
}

// Prepares both rows, opens the drawer and then deals the hand. The HUD or the hand row may be
// gone after a wait, so `self` is tested again and handUi is read anew instead of keeping a
// pointer across the wait.
Routine HUD::WaitForSetupInstructions(const Player& player) {
    Handle<HUD> self(this);
    DisplayLockedCards(player);
    for (SlotRegisterUi* slot : GetRegisterSlots()) slot->IndicateReady(true);
    SetupHand(player);
    if (handUi) handUi->Activate(instructionMoveableParent.Get(), player.cardsInCache, std::nullopt);
    if (instructionParent) co_await instructionParent->WaitForOpen();
    if (!self) co_return;

    // Gathered after SetupHand, which destroys the earlier hand row and its slots.
    dropSlots.clear();
    for (const Handle<SlotContainerUi>& row : {registerUi, handUi})
        if (row)
            for (const Handle<SlotUi>& slot : row->GetAttachedSlots()) dropSlots.push_back(slot);
    std::vector<Instruction*> deal = player.cardsInCache;
    // With an empty cache the dealt cards start behind the first cache slot.
    if (player.holster.Has<Device_CacheMemory>() && deal.empty()) deal.push_back(nullptr);
    // The positions in the deal taken by cached cards, which were already laid out before the
    // drawer opened: two of them give 0 and 1.
    std::vector<int> inPlace;
    for (int i = 0; i < static_cast<int>(player.cardsInCache.size()); ++i) inPlace.push_back(i);
    deal.insert(deal.end(), player.cards.begin(), player.cards.end());
    SlotContainerUi* row = handUi.Get();
    if (!row) co_return;
    // Takes away the cached cards laid out above, as the deal contains them again.
    row->Reset();
    if (GameManager::IsInAutoplayTestMode()) {
        row->Activate(instructionMoveableParent.Get(), deal, dropSlots);
        co_return;
    }
    co_await row->WaitForActivation(instructionMoveableParent.Get(), deal, dropSlots, inPlace);
}

// The same preparation without waiting: the drawer is told to open and the cards are laid out
// within this one call.
void HUD::SetupInstructions(const Player& player) {
    DisplayLockedCards(player);
    for (SlotRegisterUi* slot : GetRegisterSlots()) slot->IndicateReady(true);
    SetupHand(player);
    if (instructionParent) instructionParent->Open();
    dropSlots.clear();
    for (const Handle<SlotContainerUi>& row : {registerUi, handUi})
        if (row)
            for (const Handle<SlotUi>& slot : row->GetAttachedSlots()) dropSlots.push_back(slot);
    std::vector<Instruction*> deal = player.cardsInCache;
    deal.insert(deal.end(), player.cards.begin(), player.cards.end());
    if (SlotContainerUi* row = handUi.Get()) {
        row->Reset();
        row->Activate(instructionMoveableParent.Get(), deal, dropSlots);
    }
}

Routine HUD::WaitForPlayerTimer(bool fastPlay) {
    Handle<HUD> self(this);
    const int myTurn = turn;
    const Player* player = game ? game->MainPlayer() : nullptr;
    if (player) co_await WaitForSetupInstructions(*player);
    if (!self || turn != myTurn) co_return;
    // Taken after the deal, so timeUsedLastRound counts only the time spent programming, not the
    // dealing.
    const double start = Clock::Current().Time();
    // Remembers which button set is up, so the panel is rebuilt only when the row changes between
    // whole and not whole, instead of every frame.
    bool executeShown = false;
    while (self && turn == myTurn && !executeAccepted) {
        const SlotContainerUi* row = registerUi.Get();
        const int laid = row ? row->AttachedCardsInSequence() : 0;
        const bool whole = laid == registerSlots || (fastPlay && laid > 0);
        if (whole && !executeShown) {
            CreateActionPanel_Execute(false, false);
            executeShown = true;
        } else if (!whole && executeShown) {
            // Taking a card out of the full row takes the Execute button away again.
            CreateActionPanel_Wait();
            executeShown = false;
        }
        co_await NextFrame();
    }
    // A routine whose turn was replaced must not record its time or lock the rows, which belong to
    // the newer turn by now.
    if (!self || turn != myTurn) co_return;
    timeUsedLastRound = static_cast<float>(Clock::Current().Time() - start);
    LockCardsAndSlots();
    if (handUi && handUi->GetAttachedCards().empty()) CloseHandWithInstructions();
    if (usePlayerTimer) {
        Screen::SetSleepTimeout(Screen::SystemSetting);
        Log::Info("Do sleep");
    }
}

bool HUD::AutoPlaySearching() const {
    return autoPlaySearch && autoPlaySearch->IsAlive();
}

// Deals the hand as for a person, starts a search for this player and waits until both that search
// and the game's computer players are done. After each wait it leaves if the HUD is gone or the
// turn has changed. The chosen program is then shown, locked and passed through the normal Execute
// path.
Routine HUD::AutoPlay(const Player& player) {
    Handle<HUD> self(this);
    const int myTurn = turn;
    co_await WaitForSetupInstructions(player);
    if (!self || turn != myTurn) co_return;
    if (usePlayerTimer) Screen::SetSleepTimeout(Screen::NeverSleep);
    const Board* board = game ? game->MainBoard() : nullptr;
    autoPlaySearch = board ? AutoPlayWorker::Start(*board, player) : nullptr;
    while (self && turn == myTurn && ((game && game->IsWaitingForAi()) || AutoPlaySearching()))
        co_await NextFrame();
    if (!self || turn != myTurn) co_return;

    // `made` receives cards created for the program. They are handed to Own because the program
    // points to them and the rows go on showing them after this routine's locals are destroyed.
    std::vector<std::unique_ptr<Instruction>> made;
    std::optional<std::vector<Instruction*>> program =
        autoPlaySearch ? autoPlaySearch->Program(made) : std::nullopt;
    for (std::unique_ptr<Instruction>& card : made) Own(std::move(card));
    if (!program || static_cast<int>(program->size()) < registerSlots) {
        // Without a program the hand is played in order behind the locked cards.
        Log::Error("HUD: the auto-play of " + player.name + " found no program; the hand is played in order");
        std::vector<Instruction*> hand = player.cardsInCache;
        hand.insert(hand.end(), player.cards.begin(), player.cards.end());
        // With two locked cards, free is 3: the first three cards, cached ones first, take
        // registers 0 to 2 and the locked ones follow in 3 and 4. The clamp keeps resize from
        // adding null entries when the hand is shorter than that.
        const int free = registerSlots - static_cast<int>(player.cardsInLockedRegister.size());
        hand.resize(static_cast<size_t>(std::clamp(free, 0, static_cast<int>(hand.size()))));
        hand.insert(hand.end(), player.cardsInLockedRegister.begin(), player.cardsInLockedRegister.end());
        program = hand;
    }
    DisplayInstructions(*program);
    LockCardsAndSlots();
    // The finished program stays on view for two seconds before it is executed. The auto-play test
    // mode skips this wait.
    if (!GameManager::IsInAutoplayTestMode()) {
        co_await WaitSeconds(1.0);
        if (!self || turn != myTurn) co_return;
        Log::Info("Player Ai ready");
        co_await WaitSeconds(1.0);
        if (!self || turn != myTurn) co_return;
    }
    ExecuteButton_Callback();
}

}  // namespace gs
