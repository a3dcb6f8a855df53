#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Card.h"
#include "platform/core/ClassRegistry.h"

namespace gs {

class InstructionDeck;

// An instruction card: one register's move of a robot. The numbered cards of a
// player's deck carry the fixed ids 0-89, so that a saved game needs to store
// only ids; the power-down marker (Repair, id -1), the empty move (Dummy,
// id -2) and cards made outside a deck (id -3) never belong to a deck. Every
// kind is created by class name ("Instruction_" + its name) through
// ClassRegistry<Instruction>, which is how programs travel between online
// players. Cards hold no state that Play changes, so planners on worker
// threads play the cards of a hand on their board copies.
class Instruction : public Card {
public:
    // The id of every Repair card.
    static constexpr int64_t repairId = -1;
    // The id of every Dummy card.
    static constexpr int64_t dummyId = -2;
    // The id of a move card made outside a deck.
    static constexpr int64_t outsideDeckId = -3;

    // Registers every instruction kind under its class name.
    static void RegisterKinds(ClassRegistry<Instruction>& registry);
    // A new deckless card of the class "Instruction_" + name; logs an error and
    // gives nullptr when there is no such kind.
    static std::unique_ptr<Instruction> FromName(std::string_view name);
    // The ids of the cards, in list order; a missing card is logged and left out.
    static std::vector<int64_t> GetIds(const std::vector<Instruction*>& cards);

    // Whether the register executor plays the card; false only for Repair.
    virtual bool IsMoveable() const { return true; }
    std::string_view GetCardClassSymbol() const override { return "Instruction"; }
    // Hands the card back to its deck; nothing for a card without a deck.
    void ReturnToDeck();

    // The deck that owns the card, or nullptr.
    InstructionDeck* const deck;

protected:
    Instruction(std::string name, int64_t id, InstructionDeck* deck)
        : Card(std::move(name), id), deck(deck) {}
};

// One tile forward.
class Instruction_Forward : public Instruction {
public:
    Instruction_Forward() : Instruction("Forward", outsideDeckId, nullptr) {}
    Instruction_Forward(int64_t id, InstructionDeck& deck) : Instruction("Forward", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "ForwardTextPrefab"; }
};

// Two single steps forward.
class Instruction_Forward2 : public Instruction {
public:
    Instruction_Forward2() : Instruction("Forward2", outsideDeckId, nullptr) {}
    Instruction_Forward2(int64_t id, InstructionDeck& deck) : Instruction("Forward2", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "Forward2TextPrefab"; }
};

// Three single steps forward.
class Instruction_Forward3 : public Instruction {
public:
    Instruction_Forward3() : Instruction("Forward3", outsideDeckId, nullptr) {}
    Instruction_Forward3(int64_t id, InstructionDeck& deck) : Instruction("Forward3", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "Forward3TextPrefab"; }
};

// One tile back, keeping the heading.
class Instruction_Back : public Instruction {
public:
    Instruction_Back() : Instruction("Back", outsideDeckId, nullptr) {}
    Instruction_Back(int64_t id, InstructionDeck& deck) : Instruction("Back", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "BackwardTextPrefab"; }
};

// A quarter turn to the right.
class Instruction_RTurn : public Instruction {
public:
    Instruction_RTurn() : Instruction("RTurn", outsideDeckId, nullptr) {}
    Instruction_RTurn(int64_t id, InstructionDeck& deck) : Instruction("RTurn", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "RTurnTextPrefab"; }
};

// A quarter turn to the left.
class Instruction_LTurn : public Instruction {
public:
    Instruction_LTurn() : Instruction("LTurn", outsideDeckId, nullptr) {}
    Instruction_LTurn(int64_t id, InstructionDeck& deck) : Instruction("LTurn", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "LTurnTextPrefab"; }
};

// A half turn.
class Instruction_UTurn : public Instruction {
public:
    Instruction_UTurn() : Instruction("UTurn", outsideDeckId, nullptr) {}
    Instruction_UTurn(int64_t id, InstructionDeck& deck) : Instruction("UTurn", id, &deck) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "UTurnTextPrefab"; }
};

// The power-down marker: a program of Repair cards only powers the robot down
// for the round. It does nothing when played and the executor skips it.
class Instruction_Repair : public Instruction {
public:
    Instruction_Repair() : Instruction("Repair", repairId, nullptr) {}
    bool Play(Board& board, Pawn& pawn) override;
    bool IsMoveable() const override { return false; }
    std::string_view GetCardSymbol() const override { return "WrenchPrefab"; }
};

// An empty move for a program that lacks a card.
class Instruction_Dummy : public Instruction {
public:
    Instruction_Dummy() : Instruction("Dummy", dummyId, nullptr) {}
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardSymbol() const override { return "DummyPrefab"; }
};

}  // namespace gs
