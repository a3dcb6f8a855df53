/*
 * Plays the programming step with nobody at the screen. The deal or the resumed step picks the
 * main player of the current game, starts its move calculation or lays cards into registers, and
 * counts an Execute press. The registers list is the shared result: GetCardsInRegister hands it
 * out, and DisplayInstructions replaces it. The wait routines end at once because nothing is left
 * to wait for.
 */
#include "rounds/HeadlessRoundDisplay.h"

#include <algorithm>

#include "model/GameManager.h"
#include "model/Instructions.h"
#include "model/Player.h"
#include "model/Utility.h"
#include "platform/core/Log.h"
#include "rounds/PlayManager.h"

namespace gs {

HeadlessRoundDisplay::HeadlessRoundDisplay(PlayManager* manager) : manager(manager) {}

PlayManager* HeadlessRoundDisplay::Manager() const {
    // The scene's manager is looked up at each call, so a display made before that manager still
    // finds it; the result can be null.
    return manager ? manager : PlayManager::instance();
}

void HeadlessRoundDisplay::StartNewRound(bool, std::function<void(int)>) {
    registers.clear();
    ++startPresses;
}

Routine HeadlessRoundDisplay::WaitForStartOrExecute() {
    co_return;
}

Routine HeadlessRoundDisplay::WaitForExecute() {
    co_return;
}

void HeadlessRoundDisplay::StartDrawInstructionSequence() {
    PlayManager* game = Manager();
    Player* player = game ? game->mainPlayer : nullptr;
    if (!player) {
        Log::Info("HeadlessRoundDisplay: Player reference is not set");
        return;
    }
    game->PlayerDrawCards(*player);
    registers.clear();
    if (player->autoPlay) {
        if (game->mainBoard) player->StartAiCalculation(*game->mainBoard);
    } else {
        FillRegisters(*player);
    }
    ++executePresses;
    game->SaveGameData(true, false);
}

void HeadlessRoundDisplay::ContinueRound(bool, bool) {
    PlayManager* game = Manager();
    Player* player = game ? game->mainPlayer : nullptr;
    if (!player) {
        Log::Info("HeadlessRoundDisplay: Player reference is not set");
        return;
    }
    registers.clear();
    // With five slots, three laid cards count as unprogrammed and an auto-play robot calculates
    // its move again; with five, its cards are kept and go through FillRegisters.
    const bool programmed =
        static_cast<int>(player->cardsInRegister.size()) >= GameManager::settings().maxSlotSize;
    if (player->autoPlay && !programmed) {
        if (game->mainBoard) player->StartAiCalculation(*game->mainBoard);
    } else {
        FillRegisters(*player);
    }
    ++executePresses;
}

void HeadlessRoundDisplay::FillRegisters(Player& player) {
    const int slots = GameManager::settings().maxSlotSize;
    // Five slots with two locked cards leave three to fill; the lower bound of 0 covers more
    // locked cards than slots.
    const int free = std::max(0, slots - static_cast<int>(player.cardsInLockedRegister.size()));
    auto isIn = [](const std::vector<Instruction*>& list, const Instruction* card) {
        return std::find(list.begin(), list.end(), card) != list.end();
    };

    // The registers already laid keep their cards; empty moves count as empty registers.
    registers.clear();
    for (Instruction* card : player.cardsInRegister) {
        if (static_cast<int>(registers.size()) == free) break;
        if (!card || dynamic_cast<Instruction_Dummy*>(card) || isIn(player.cardsInLockedRegister, card))
            continue;
        registers.push_back(card);
    }
    std::vector<Instruction*> hand;
    for (Instruction* card : player.cards)
        if (card && !isIn(registers, card) && !isIn(player.cardsInLockedRegister, card)) hand.push_back(card);
    Utility::RandomizeList(hand);
    for (Instruction* card : hand) {
        if (static_cast<int>(registers.size()) >= free) break;
        registers.push_back(card);
    }
    // Locked cards go last, behind the free registers, whatever filled those.
    registers.insert(registers.end(), player.cardsInLockedRegister.begin(),
                     player.cardsInLockedRegister.end());
}

std::vector<Instruction*> HeadlessRoundDisplay::GetCardsInRegister() {
    return registers;
}

std::vector<Instruction*> HeadlessRoundDisplay::GetCardsInCache() {
    return {};
}

void HeadlessRoundDisplay::DisplayInstructions(const std::vector<Instruction*>& instructions) {
    registers = instructions;
}

}  // namespace gs
