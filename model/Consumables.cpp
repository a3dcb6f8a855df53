#include "model/Consumables.h"

#include "model/Board.h"

namespace gs {

bool Consumable_Toolkit::Play(Board& board, Pawn& pawn) {
    Activate(board, pawn);
    return true;
}

void Consumable_Toolkit::Activate(Board&, Pawn& pawn) const {
    pawn.RecoverFullHealth();
}

bool Consumable_Mine::Play(Board& board, Pawn& pawn) {
    return board.PlaceConsumable(pawn, *this).has_value();
}

void Consumable_Mine::Activate(Board& board, Pawn& pawn) const {
    if (board.IsTile(pawn.position)) board.RemoveConsumable(pawn.position);
}

bool Consumable_Cogs::Play(Board& board, Pawn& pawn) {
    return board.PlaceConsumable(pawn, *this).has_value();
}

void Consumable_Cogs::Activate(Board& board, Pawn& pawn) const {
    // The board's own draw: every device of an online game turns the robot alike.
    if (board.RandomBelow(2) == 0)
        board.PawnMove_LTURN(pawn);
    else
        board.PawnMove_RTURN(pawn);
}

}  // namespace gs
