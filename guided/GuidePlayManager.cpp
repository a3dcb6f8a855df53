/*
 * Carries out a script's orders on robots and hands: cards are made by name, dealt to the main
 * player, read back from the register slots and executed. Both MovePawn routines and
 * WaitForPlayerMove end in WaitForMovePawn, which turns the card lists per robot into a program
 * per register and passes it to WaitForMove. storedCards owns the cards made here while the
 * players' lists hold bare pointers to them, so a hand is dealt before ReleaseStoredCards destroys
 * what no list holds. Repair, damage, equipment and deletion look the robot up by uid on the main
 * board and do nothing to a robot that is not found.
 */
#include "guided/GuidePlayManager.h"

#include <algorithm>
#include <map>

#include "model/Equipment.h"
#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/GuideScreen.h"
#include "view/KillPawn.h"
#include "view/PawnGraphics.h"

namespace gs {

namespace {

bool Holds(const std::vector<Instruction*>& list, const Instruction* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// The kind of card each script name stands for.
const std::map<std::string, std::string>& CardKinds() {
    static const std::map<std::string, std::string> kinds = {
        {"forward", "Forward"}, {"forward2", "Forward2"}, {"forward3", "Forward3"}, {"back", "Back"},
        {"lturn", "LTurn"},     {"rturn", "RTurn"},       {"uturn", "UTurn"},
    };
    return kinds;
}

}  // namespace

// The fallback names PlayManager::ChooserOf explicitly. An unqualified call would reach the
// override below and give the scripted chooser itself as its own fallback.
GuidePlayManager::GuidePlayManager()
    : scriptedChooser([this](const Player& player) -> Chooser& { return PlayManager::ChooserOf(player); }) {}

GuidePlayManager* GuidePlayManager::instance() {
    // The cast gives null both when no play manager exists and when the current one is of another
    // kind, so callers need just one test.
    return dynamic_cast<GuidePlayManager*>(PlayManager::instance());
}

Chooser& GuidePlayManager::ChooserOf(const Player&) {
    return scriptedChooser;
}

GuideScreen& GuidePlayManager::Guide() const {
    return *screens.guide;
}

std::string GuidePlayManager::CardKind(const std::string& name) {
    const auto kind = CardKinds().find(name);
    return kind == CardKinds().end() ? std::string() : kind->second;
}

Instruction* GuidePlayManager::MoveStore(const std::string& name) {
    const std::string kind = CardKind(name);
    std::unique_ptr<Instruction> card;
    // An unknown name skips FromName, and a kind for which FromName gives nothing falls through as
    // well; either way the dummy card takes its place, so the result is never null.
    if (!kind.empty()) card = Instruction::FromName(kind);
    if (!card) card = std::make_unique<Instruction_Dummy>();
    // The cards live on the heap, so pointers handed out earlier stay valid when this vector
    // grows. They end when ReleaseStoredCards drops the card.
    storedCards.push_back(std::move(card));
    return storedCards.back().get();
}

void GuidePlayManager::ReleaseStoredCards() {
    // Only the four lists of the players are searched. A card that just a script's instruction set
    // or a local vector still points to counts as unused and is destroyed, so this must not run
    // between MoveStore and the deal or the execution that uses the card.
    std::erase_if(storedCards, [this](const std::unique_ptr<Instruction>& card) {
        for (const auto& [uid, player] : players) {
            if (Holds(player->cards, card.get()) || Holds(player->cardsInRegister, card.get()) ||
                Holds(player->cardsInLockedRegister, card.get()) || Holds(player->cardsInCache, card.get()))
                return false;
        }
        return true;
    });
}

Pawn* GuidePlayManager::AnyPawn(const std::string& uid) const {
    if (!mainBoard) return nullptr;
    for (Pawn* pawn : mainBoard->allPawns())
        if (pawn->uid == uid) return pawn;
    return nullptr;
}

Pawn* GuidePlayManager::PlayingPawn(const std::string& uid) const {
    return mainBoard ? mainBoard->GetPlayingPawn(uid) : nullptr;
}

void GuidePlayManager::HealPawn(const std::string& name) {
    Pawn* pawn = PlayingPawn(name);
    if (!pawn) return;
    pawn->RecoverFullHealth();
    UpdateInfo(*mainBoard, *pawn, false);
}

void GuidePlayManager::GivePawnDamage(const std::string& name, int damage) {
    Pawn* pawn = PlayingPawn(name);
    if (!pawn) return;
    pawn->TakeDamage(damage, -1);
    UpdateInfo(*mainBoard, *pawn, true);
}

void GuidePlayManager::ResetPawnEquipment(const std::string& name,
                                          const std::vector<std::shared_ptr<Equipment>>& equipment) {
    Pawn* pawn = PlayingPawn(name);
    if (!pawn) return;
    // Clearing first makes this a replacement and not an addition. Null entries are passed over,
    // and an empty list leaves the holster empty.
    pawn->holster.Clear();
    for (const std::shared_ptr<Equipment>& item : equipment)
        if (item) pawn->holster.Add(item);
    UpdateInfo(*mainBoard, *pawn, false);
}

void GuidePlayManager::DeletePawnCompletely(const std::string& name) {
    Pawn* pawn = AnyPawn(name);
    if (!pawn) {
        Log::Warning("GuidePlayManager: there is no robot " + name + " to delete");
        return;
    }
    StartRoutine(WaitForPawnDeletion(*pawn));
}

Routine GuidePlayManager::WaitForPawnDeletion(Pawn& pawn) {
    // The robot is looked up again after every wait: a level switch may have replaced the board.
    const std::string uid = pawn.uid;
    // The animation is awaited only for a model that is present and active; a hidden robot goes
    // straight to removal.
    if (pawn.graphics && pawn.graphics->IsActiveAndEnabled()) {
        if (KillPawn* kill = pawn.graphics->KillPawn()) co_await kill->AnimateGraphics();
    }
    if (Pawn* still = AnyPawn(uid)) RemovePawnNow(*still);
}

void GuidePlayManager::RemovePawnNow(Pawn& pawn) {
    DeactivateGraphics(pawn);
    // The model goes with the robot, so that every attempt starts with one robot in the scene.
    if (pawn.graphics) Runtime().Destroy(pawn.graphics->Object());
    // The handle is emptied after Destroy because the object to destroy is reached through it.
    pawn.graphics.Reset();
    pawn.info.Reset();
    if (mainBoard) mainBoard->DeletePawnCompletely(pawn);
    Guide().RemovePlayerInfo(pawn);
}

Routine GuidePlayManager::MovePawn(std::optional<std::string> name, Instruction* instruction, bool shooting) {
    // Without a name the set stays empty, yet one register is still run, so the program holds one
    // register without cards. A null instruction has the same effect, since WaitForMovePawn skips
    // null cards. The set lives in this routine's frame and so outlasts the awaited overload,
    // which takes it by reference.
    InstructionSet set;
    if (name) set[*name] = {instruction};
    co_await MovePawn(set, 1, shooting);
}

Routine GuidePlayManager::MovePawn(InstructionSet& instructionSet, int nPhases, bool shooting) {
    if (const std::vector<Instruction*>* shown = instructionSet.get("Player"))
        screens.programming->DisplayInstructions(*shown);
    // Execution gets a copy, so the caller's set keeps its cards until the registers have run and
    // is emptied afterwards. As it is held by reference across the wait, the caller has to keep it
    // alive until this routine ends.
    InstructionSet set = instructionSet;
    co_await WaitForMovePawn(std::move(set), nPhases, shooting, false, true);
    instructionSet.clear();
}

Routine GuidePlayManager::WaitForPlayerCardSelection(bool fastPlay,
                                                     std::vector<std::string> newInstructionNames) {
    if (!mainPlayer) {
        Log::Error("GuidePlayManager: there is no player to deal cards to");
        co_return;
    }
    std::vector<Instruction*> cards;
    for (const std::string& name : newInstructionNames) cards.push_back(MoveStore(name));
    mainPlayer->CleanupCards(nullptr);
    if (!cards.empty()) {
        Utility::RandomizeList(cards);
        mainPlayer->DrawCards(cards);
    } else {
        PlayerDrawCards(*mainPlayer);
    }
    // This has to follow the deal. Before it the new cards are in no player's list and would be
    // destroyed along with the old ones.
    ReleaseStoredCards();
    co_await Guide().WaitForPlayerCardSelection_Demo(*mainPlayer, fastPlay);
}

Routine GuidePlayManager::WaitForPlayerCardSelection_Draw() {
    if (!mainPlayer) co_return;
    mainPlayer->CleanupCards(nullptr);
    PlayerDrawCards(*mainPlayer);
    co_await Guide().WaitForPlayerCardSelection_Demo(*mainPlayer, false);
}

Routine GuidePlayManager::WaitForPlayerCardSelection_Keep() {
    if (!mainPlayer) co_return;
    // The leftover cards are copied out before CleanupCards touches the player's lists. With 9
    // cards in the hand, 5 of them also in cardsInRegister, 4 are shuffled and dealt again.
    std::vector<Instruction*> left = mainPlayer->cards;
    std::erase_if(left, [this](Instruction* card) { return Holds(mainPlayer->cardsInRegister, card); });
    mainPlayer->CleanupCards(nullptr);
    Utility::RandomizeList(left);
    mainPlayer->DrawCards(left);
    ReleaseStoredCards();
    co_await Guide().WaitForPlayerCardSelection_Demo(*mainPlayer, true);
}

std::vector<Instruction*> GuidePlayManager::ReadRegisterSlots() const {
    std::vector<Instruction*> laid;
    if (!mainPlayer) return laid;
    for (Instruction* card : screens.programming->GetCardsInRegister()) {
        // Null, a card from outside the hand and a second appearance are all dropped, and later
        // cards close up. Slots holding A, null, B give {A, B}, so B runs in the second register.
        if (!card || !Holds(mainPlayer->cards, card) || Holds(laid, card)) {
            Log::Warning("GuidePlayManager: a card in the registers that is not in the hand is left out");
            continue;
        }
        laid.push_back(card);
    }
    const auto registers = static_cast<size_t>(GameManager::settings().maxSlotSize);
    if (laid.size() > registers) laid.resize(registers);
    return laid;
}

Routine GuidePlayManager::WaitForPlayerMove() {
    if (!mainPlayer) co_return;
    // Only the cards laid run, one register each: an empty register is not filled up.
    std::vector<Instruction*> laid = ReadRegisterSlots();
    // WaitForPlayerCardSelection_Keep reads this list in the next round to tell the laid cards
    // from those left over.
    mainPlayer->cardsInRegister = laid;
    Log::Info("GuidePlayManager: " + mainPlayer->name + " plays " + std::to_string(laid.size()) + " cards");
    InstructionSet set;
    set[mainPlayer->uid] = laid;
    // Three cards laid give three registers; with none laid the program is empty.
    const int registers = static_cast<int>(laid.size());
    co_await WaitForMovePawn(std::move(set), registers, true, true, false);
}

Routine GuidePlayManager::WaitForMovePawn(InstructionSet instructionCollection, int nPhases, bool shooting,
                                          bool endGameCheck, bool checkpointGraphics) {
    if (!mainBoard) {
        Log::Error("GuidePlayManager: there is no board to move on");
        co_return;
    }
    // A negative count would turn into a huge size in the cast below.
    nPhases = std::max(nPhases, 0);
    Program program(static_cast<size_t>(nPhases));
    // Turns the lists by robot into lists by register. With A holding {forward, lturn}, B holding
    // {back} and two phases, register 0 gets A's forward and B's back, and register 1 gets A's
    // lturn alone.
    for (int i = 0; i < nPhases; ++i) {
        for (const auto& [uid, cards] : instructionCollection) {
            if (i < static_cast<int>(cards.size()) && cards[static_cast<size_t>(i)])
                program[static_cast<size_t>(i)].emplace_back(uid, cards[static_cast<size_t>(i)]);
        }
    }
    const int registers = GameManager::settings().maxSlotSize;
    for (const auto& [uid, cards] : instructionCollection) {
        // The whole list is counted, whatever nPhases is, and the count must equal the number of
        // registers. With maxSlotSize 5, four cards that are not moveable plus one move do not
        // power the robot down. This happens before WaitForMove, so the robot is already powered
        // down when the first register runs.
        const auto repairs = std::count_if(
            cards.begin(), cards.end(), [](const Instruction* card) { return card && !card->IsMoveable(); });
        if (repairs != registers) continue;
        if (Pawn* pawn = PlayingPawn(uid)) pawn->PowerDown();
    }
    phase = 0;
    co_await WaitForMove(std::move(program), *mainBoard, nPhases, shooting, true, endGameCheck, nullptr,
                         checkpointGraphics);
    // Empties the register display once the run is over, including what MovePawn put there for
    // "Player".
    screens.programming->DisplayInstructions({});
}

}  // namespace gs
