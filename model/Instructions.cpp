/*
 * Carries out instruction cards by turning each Play into board moves, and converts cards to and
 * from names and ids. Names go through the class registry, so RegisterKinds must have run before
 * FromName can find a kind. Cards made by name have no deck, while deck cards find their way back
 * through ReturnToDeck.
 */
#include "model/Instructions.h"

#include "model/Board.h"
#include "model/InstructionDeck.h"
#include "model/Utility.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
// `steps` single forward moves; a blocked step leaves the robot in place and
// the next one tries again, a fall ends the card.
void StepsForward(Board& board, Pawn& pawn, int steps) {
    // Life is checked before each step: if Forward3 loses the robot on its second step, the third
    // is not made.
    for (int i = 0; i < steps && pawn.IsAlive(); ++i) board.PawnMove_FORWARD(pawn);
}
}  // namespace

// Each registered name must be "Instruction_" plus the card's own name, because FromName builds
// its lookup key that way.
void Instruction::RegisterKinds(ClassRegistry<Instruction>& registry) {
    registry.Add<Instruction_Forward>("Instruction_Forward");
    registry.Add<Instruction_Forward2>("Instruction_Forward2");
    registry.Add<Instruction_Forward3>("Instruction_Forward3");
    registry.Add<Instruction_Back>("Instruction_Back");
    registry.Add<Instruction_RTurn>("Instruction_RTurn");
    registry.Add<Instruction_LTurn>("Instruction_LTurn");
    registry.Add<Instruction_UTurn>("Instruction_UTurn");
    registry.Add<Instruction_Repair>("Instruction_Repair");
    registry.Add<Instruction_Dummy>("Instruction_Dummy");
}

std::unique_ptr<Instruction> Instruction::FromName(std::string_view name) {
    // Expects the short name: "Back" finds Instruction_Back, while a full class name would get the
    // prefix twice and find nothing.
    const std::string className = "Instruction_" + std::string(name);
    std::unique_ptr<Instruction> card = Utility::GetInstance<Instruction>(className);
    if (!card) Log::Error("Instruction: Error, " + className + " does not exist");
    return card;
}

// Leaving out nulls shifts later positions: {card 5, null, card 48} gives {5, 48}. However many
// are missing, one error is logged for the list.
std::vector<int64_t> Instruction::GetIds(const std::vector<Instruction*>& cards) {
    std::vector<int64_t> ids;
    ids.reserve(cards.size());
    bool missing = false;
    for (const Instruction* card : cards) {
        if (card)
            ids.push_back(card->id);
        else
            missing = true;
    }
    if (missing)
        Log::Error("Instruction: Instruction should not be null, cards = " + Utility::PrintList(cards));
    return ids;
}

void Instruction::ReturnToDeck() {
    if (deck) deck->Return(*this);
}

// The result is true even when the robot was blocked or fell; the forward steps report nothing
// back.
bool Instruction_Forward::Play(Board& board, Pawn& pawn) {
    StepsForward(board, pawn, 1);
    return true;
}

bool Instruction_Forward2::Play(Board& board, Pawn& pawn) {
    StepsForward(board, pawn, 2);
    return true;
}

bool Instruction_Forward3::Play(Board& board, Pawn& pawn) {
    StepsForward(board, pawn, 3);
    return true;
}

// Makes one board call without the life check that the forward cards do.
bool Instruction_Back::Play(Board& board, Pawn& pawn) {
    board.PawnMove_BACK(pawn);
    return true;
}

bool Instruction_RTurn::Play(Board& board, Pawn& pawn) {
    board.PawnMove_RTURN(pawn);
    return true;
}

bool Instruction_LTurn::Play(Board& board, Pawn& pawn) {
    board.PawnMove_LTURN(pawn);
    return true;
}

bool Instruction_UTurn::Play(Board& board, Pawn& pawn) {
    board.PawnMove_UTURN(pawn);
    return true;
}

bool Instruction_Repair::Play(Board&, Pawn&) {
    return true;
}

// Unlike Repair, this card keeps IsMoveable true, so the executor plays it and the robot stays as
// it is.
bool Instruction_Dummy::Play(Board&, Pawn&) {
    return true;
}

}  // namespace gs
