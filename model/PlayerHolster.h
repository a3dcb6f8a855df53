#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Equipment.h"

namespace gs {

namespace serial {
template <class T>
class ClassSchema;
}  // namespace serial

// A robot's (or a player's) equipment in installation order, with typed
// queries and the shield pool that absorbs damage. The order matters: a robot
// fires its first weapon, and shields wear out from the last towards the first.
//
// Copies are cheap: a copied holster shares its items with the source until
// one side changes an item, which then gets its own copy first (the computer
// players copy every robot's holster with every board copy, and only a hit on
// a shield changes an item). Through the queries items are read-only; the one
// way to change an item in place is Edit.
class PlayerHolster {
public:
    PlayerHolster() = default;

    // Appends one item (a new one converts from std::unique_ptr); nothing for nullptr.
    void Add(std::shared_ptr<Equipment> item);
    // Appends every item of another holster, sharing them as a copy does.
    void Add(const PlayerHolster& items);
    // Appends a new item of the named equipment class; logs an error and appends
    // nothing when no equipment class has that name.
    void AddByName(std::string_view itemClassName);
    // Removes the first occurrence of that very item; false when it is not here.
    bool Remove(const Equipment* item);
    // Empties the holster.
    void Clear() { equipment.clear(); }
    // A holster holding a copy of every item, in the same order (same ids).
    PlayerHolster Copy() const { return *this; }

    // Number of items.
    int Count() const { return static_cast<int>(equipment.size()); }
    // The index of the first item of the equipment class ("Device_Shield"), or -1.
    int IndexOfClass(std::string_view className) const;
    // Item `index` in installation order.
    const Equipment& operator[](int index) const { return *equipment[static_cast<size_t>(index)]; }
    // Item `index`, shared for a holder that keeps it (a consumable laid on the board).
    std::shared_ptr<const Equipment> Share(int index) const { return equipment[static_cast<size_t>(index)]; }
    // Item `index` for changing in place; it first gets its own copy when shared.
    Equipment& Edit(int index);

    // Number of items that are a K (K may be a base: Weapon, Equipment).
    template <class K>
    int Count() const {
        int count = 0;
        for (const auto& item : equipment)
            if (dynamic_cast<const K*>(item.get())) ++count;
        return count;
    }
    // Whether some item is a K.
    template <class K>
    bool Has() const {
        for (const auto& item : equipment)
            if (dynamic_cast<const K*>(item.get())) return true;
        return false;
    }
    // The first item that is a K, or nullptr.
    template <class K>
    const K* GetFirst() const {
        for (const auto& item : equipment)
            if (auto* typed = dynamic_cast<const K*>(item.get())) return typed;
        return nullptr;
    }
    // The items that are a K, in holster order.
    template <class K>
    std::vector<const K*> GetAll() const {
        std::vector<const K*> items;
        for (const auto& item : equipment)
            if (auto* typed = dynamic_cast<const K*>(item.get())) items.push_back(typed);
        return items;
    }
    // The items that are a K and carry exactly `name`, in holster order.
    template <class K>
    std::vector<const K*> GetAllByName(std::string_view name) const {
        std::vector<const K*> items;
        for (const auto& item : equipment)
            if (auto* typed = dynamic_cast<const K*>(item.get()); typed && typed->name == name)
                items.push_back(typed);
        return items;
    }
    // The items of any kind that carry exactly `name`, in holster order.
    std::vector<const Equipment*> GetAllByName(std::string_view name) const {
        return GetAllByName<Equipment>(name);
    }

    // The points of every shield together; the shields keep them.
    int TakeShieldPoints() const;
    // Hands `points` back to the shields in holster order (each keeps at most
    // what it had), then removes every shield left with no points.
    void ReturnShieldPoints(int points);

    // The stored members, in file order.
    static const serial::ClassSchema<PlayerHolster>& Schema();

private:
    std::vector<std::shared_ptr<Equipment>> equipment;
};

}  // namespace gs
