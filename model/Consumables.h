#pragma once

#include "model/Equipment.h"

namespace gs {

// A full repair at once, used from the holster.
class Consumable_Toolkit : public Consumable {
public:
    Consumable_Toolkit()
        : Consumable("Toolkit",
                     "No worries. Instantly repair all damage without standing by one round for the standard "
                     "repairing sequence.",
                     0, 1) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Consumable_Toolkit>(*this); }
    std::string_view GetCardSymbol() const override { return "MedkitTextPrefab"; }
    // Repairs the robot fully; true.
    bool Play(Board& board, Pawn& pawn) override;
    // Restores the robot's full life.
    void Activate(Board& board, Pawn& pawn) const override;
};

// A mine laid behind its robot. It blocks the tile for planning; a robot that
// ends a register on it removes it unharmed.
class Consumable_Mine : public Consumable {
public:
    Consumable_Mine() : Consumable("Mine", "Tactically block any tile for the opponent", 4, 1) {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Consumable_Mine>(*this); }
    std::string_view GetCardSymbol() const override { return "MineTextPrefab"; }
    // Lays a copy of the mine on the board behind the robot (Board::PlaceConsumable); true when it was laid.
    bool Play(Board& board, Pawn& pawn) override;
    // Takes the mine off the robot's tile.
    void Activate(Board& board, Pawn& pawn) const override;
};

// Cogs laid behind their robot for the rest of the game: every robot that
// ends a register on them turns left or right at random.
class Consumable_Cogs : public Consumable {
public:
    Consumable_Cogs() : Consumable("Cogs", "Turn pawn to a random left or right direction") {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Consumable_Cogs>(*this); }
    std::string_view GetCardSymbol() const override { return "CogsTextPrefab"; }
    // Lays a copy of the cogs on the board behind the robot (Board::PlaceConsumable); true when they were
    // laid.
    bool Play(Board& board, Pawn& pawn) override;
    // Turns the robot left (draw above 0.5) or right.
    void Activate(Board& board, Pawn& pawn) const override;
};

}  // namespace gs
