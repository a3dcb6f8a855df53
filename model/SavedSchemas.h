#pragma once

// The stored form of the model types that travel inside the saved games: the
// schema tables of Vector, BoostAddOn, Pawn and every storable equipment kind,
// the names of the stored enumerations, and how a blank object of the types
// without a default constructor is made for reading. Include this header
// wherever a record holding one of these types is written or read.

#include <memory>
#include <vector>

#include "model/BoostAddOn.h"
#include "model/Consumables.h"
#include "model/Device_Anchor.h"
#include "model/Device_Shield.h"
#include "model/Devices.h"
#include "model/Equipment.h"
#include "model/Pawn.h"
#include "model/Player.h"
#include "model/PlayerHolster.h"
#include "model/Vector.h"
#include "model/Weapon_MultiLaser.h"
#include "model/Weapons.h"
#include "platform/serial/Schema.h"

template <>
struct gs::serial::EnumName<gs::Weapon::Direction> {
    static constexpr std::string_view value = "Weapon+Direction";
    static constexpr int32_t count = 2;
};

template <>
struct gs::serial::EnumName<gs::Player::Type> {
    static constexpr std::string_view value = "Player+Type";
    static constexpr int32_t count = 4;
};

namespace gs::serial {

// A boost read from a file starts empty; every member is then bound.
template <>
inline BoostAddOn MakeBlank<BoostAddOn>() {
    return BoostAddOn({}, {}, {}, {}, 0);
}

// A robot read from a file: all of its stored members are bound over this one.
template <>
inline Pawn MakeBlank<Pawn>() {
    return Pawn({}, {}, {}, {});
}

// A shared list that may be absent (a robot's position trail): stored as a
// List`1, or null when there is no list.
template <class E>
struct Codec<std::shared_ptr<std::vector<E>>> {
    static MemberType Type(const GraphWriter& w) { return Codec<std::vector<E>>::Type(w); }
    static bool Write(GraphWriter& w, const std::shared_ptr<std::vector<E>>& list, Value& out) {
        if (!list) {
            out = Value::Null();
            return true;
        }
        return Codec<std::vector<E>>::Write(w, *list, out);
    }
    static bool Read(GraphReader& r, const Value& value, std::shared_ptr<std::vector<E>>& out) {
        out.reset();
        if (value.kind == Value::Kind::Null) return true;
        auto list = std::make_shared<std::vector<E>>();
        if (!Codec<std::vector<E>>::Read(r, value, *list)) return false;
        out = std::move(list);
        return true;
    }
};

// Removes the null entries a damaged file may leave in an equipment list, with
// a log line naming `where`; holsters and players never hold empty items.
void DropNullItems(std::vector<std::shared_ptr<Equipment>>& items, const char* where);

// The schema tables of the model types that carry none themselves.
template <>
struct ExternalSchema<Vector> {
    static const ClassSchema<Vector>& Get();
};
template <>
struct ExternalSchema<BoostAddOn> {
    static const ClassSchema<BoostAddOn>& Get();
};
template <>
struct ExternalSchema<Pawn> {
    static const ClassSchema<Pawn>& Get();
};

// Every storable equipment kind (see Equipment::SerialKinds).
#define GS_STORED_EQUIPMENT_KIND(Kind)         \
    template <>                                \
    struct ExternalSchema<Kind> {              \
        static const ClassSchema<Kind>& Get(); \
    };
GS_STORED_EQUIPMENT_KIND(Weapon_Laser)
GS_STORED_EQUIPMENT_KIND(Weapon_TwinLaser)
GS_STORED_EQUIPMENT_KIND(Weapon_RearLaser)
GS_STORED_EQUIPMENT_KIND(Weapon_PressorBeam)
GS_STORED_EQUIPMENT_KIND(Weapon_TractorBeam)
GS_STORED_EQUIPMENT_KIND(Weapon_MultiLaser)
GS_STORED_EQUIPMENT_KIND(Device_CacheMemory)
GS_STORED_EQUIPMENT_KIND(Device_ExtendedMemory)
GS_STORED_EQUIPMENT_KIND(Device_PowerAmp)
GS_STORED_EQUIPMENT_KIND(Device_Anchor)
GS_STORED_EQUIPMENT_KIND(Device_Shield)
GS_STORED_EQUIPMENT_KIND(Consumable_Toolkit)
GS_STORED_EQUIPMENT_KIND(Consumable_Mine)
GS_STORED_EQUIPMENT_KIND(Consumable_Cogs)
#undef GS_STORED_EQUIPMENT_KIND

}  // namespace gs::serial
