/*
 * Carries out the consumables in two steps: Play uses the item, and Activate applies its effect to
 * a robot. The toolkit's Play runs its Activate at once, while mines and cogs are only laid by
 * Play and need a separate Activate call.
 */
#include "model/Consumables.h"

#include "model/Board.h"
#include "model/Utility.h"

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
    // A robot may stand off the board, where there is no tile to clear.
    if (board.IsTile(pawn.position)) board.RemoveConsumable(pawn.position);
}

bool Consumable_Cogs::Play(Board& board, Pawn& pawn) {
    return board.PlaceConsumable(pawn, *this).has_value();
}

void Consumable_Cogs::Activate(Board& board, Pawn& pawn) const {
    // An online game's board draws on its own, so every device turns the robot alike.
    const bool left = board.HasOwnRandom() ? board.RandomBelow(2) == 0 : Utility::Random(0.0f, 1.0f) > 0.5f;
    if (left)
        board.PawnMove_LTURN(pawn);
    else
        board.PawnMove_RTURN(pawn);
}

}  // namespace gs
