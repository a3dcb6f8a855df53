#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Card.h"
#include "platform/core/ClassRegistry.h"

namespace gs {

namespace serial {
template <class Base>
class KindTable;
}  // namespace serial

class Board;
class Pawn;
class Shooter;

// A piece of equipment: a card a robot carries in its holster besides its
// instruction cards. Every kind is created from its class name through
// ClassRegistry<Equipment> (Utility::GetInstance<Equipment>), which is how
// workshop purchases and used consumables travel between online players.
// Items are shared between holster copies until one of them changes (see
// PlayerHolster), so a kind keeps its changeable state in plain fields that
// Copy duplicates.
class Equipment : public Card {
public:
    // Registers every equipment kind of the model under its class name.
    static void RegisterKinds(ClassRegistry<Equipment>& registry);
    // A new item of the named equipment class; logs an error and gives nullptr
    // when no equipment class has that name.
    static std::unique_ptr<Equipment> FromClassName(std::string_view className);
    // The registered class name of the item's kind; empty for an unregistered kind.
    static std::string ClassNameOf(const Equipment& item);
    // New items of the same classes carrying the old items' ids, in list order.
    static std::vector<std::unique_ptr<Equipment>> Refresh(const std::vector<const Equipment*>& items);

    // A field-by-field copy with the same id.
    virtual std::unique_ptr<Equipment> Copy() const = 0;
    // The kinds a saved game may hold, under their stored class names.
    static const serial::KindTable<Equipment>& SerialKinds();

    // Never set by a kind and read by no rule.
    int cost = 0;
    // 1 for the single-use kinds that come one at a time, else 0; read by no rule.
    int quantity = 0;
    // The text shown on the item's card in the workshop and inventory windows.
    std::string information;

protected:
    // An item with the next unique card id.
    explicit Equipment(std::string name, std::string information = {}, int quantity = 0)
        : Card(std::move(name)), quantity(quantity), information(std::move(information)) {}
    Equipment(const Equipment&) = default;
    Equipment& operator=(const Equipment&) = default;
};

// A weapon: fires once after every register along its owner's heading (or
// against it for a rear weapon) and acts on the first robot on that line.
class Weapon : public Equipment {
public:
    enum class Direction { FORWARD = 0, BACK = 1 };
    // The range of every kind.
    static constexpr int infinite = 10000;

    // The entry of the shot animation in the view's effects group ("Laser1").
    virtual std::string_view GetShotPrefab() const = 0;
    // Fires once: finds the first robot on the line, then applies the kind's
    // move and damage to it; returns the robot hit, or nullptr.
    virtual Pawn* Shoot(Board& board, Shooter& shooter, bool includeStart) const;
    // What the shot does to the victim's position; nothing by default.
    virtual void ShootMove(Board& board, Shooter& shooter, Pawn* victim) const;
    // What the shot does to the victim's life; nothing by default.
    virtual void ShootDamage(Board& board, Shooter& shooter, Pawn* victim) const;

    // The first robot within range on the shot's line; a robot on the
    // shooter's own tile counts only with includeStart.
    Pawn* FindTargets(Board& board, const Shooter& shooter, bool includeStart) const;
    // The damage a hit of this weapon deals: `damage`, doubled when the shooter
    // is a robot carrying a power amplifier (several do not add up).
    int DamageFor(const Shooter& shooter) const;

    // Weapons are not played as cards: nothing happens.
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardClassSymbol() const override { return "PawnTarget"; }

    Direction direction = Direction::FORWARD;
    int damage = 0;
    int range = infinite;

protected:
    Weapon(std::string name, std::string information, int damage, Direction direction)
        : Equipment(std::move(name), std::move(information)), direction(direction), damage(damage) {}
    Weapon(const Weapon&) = default;
    Weapon& operator=(const Weapon&) = default;
};

// A device: changes the rules for its owner while installed.
class Device : public Equipment {
public:
    // Switches the device's own effect on; nothing by default.
    virtual void Activate(Board& board, Pawn& pawn);
    // Switches it off again; nothing by default.
    virtual void DeActivate(Board& board, Pawn& pawn);

    // Devices are not played as cards: nothing happens.
    bool Play(Board& board, Pawn& pawn) override;
    std::string_view GetCardClassSymbol() const override { return "Device"; }

protected:
    using Equipment::Equipment;
    Device(const Device&) = default;
    Device& operator=(const Device&) = default;
};

// A single-use item. Some kinds are laid on the board, where every copy of the
// board shares them, so their effect on a robot ending a register on them
// (Activate) must leave the item itself unchanged.
class Consumable : public Equipment {
public:
    // A new item of the class "Consumable_" + name (the form in which used
    // consumables travel between players); logs an error and gives nullptr
    // when there is no such kind.
    static std::unique_ptr<Consumable> FromName(std::string_view name);

    // The effect on a robot that ends a register on the item's tile.
    virtual void Activate(Board& board, Pawn& pawn) const = 0;
    std::string_view GetCardClassSymbol() const override { return "TrashCan"; }

    // Read by no rule.
    int damage = 0;

protected:
    Consumable(std::string name, std::string information, int damage = 0, int quantity = 0)
        : Equipment(std::move(name), std::move(information), quantity), damage(damage) {}
    Consumable(const Consumable&) = default;
    Consumable& operator=(const Consumable&) = default;
};

}  // namespace gs
