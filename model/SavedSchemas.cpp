/*
 * Builds the tables that say under which names, and in which order, vectors, boosts, robots and
 * equipment are stored in saved games. Template helpers assemble the equipment tables, one helper
 * for each family of items, and the ExternalSchema getters choose the helper and supply the class
 * name. Equipment::SerialKinds then lists the concrete kinds an equipment entry may have, and
 * PlayerHolster::Schema stores a list of such entries and removes null ones after reading. Each
 * table is a function-local static, built on first use and returned by reference from then on.
 */
#include "model/SavedSchemas.h"

#include "platform/core/Log.h"

namespace gs::serial {

namespace {

// Appends the private members of Equipment that end every item's member list.
template <class K>
ClassSchema<K> WithEquipmentMembers(ClassSchema<K> schema) {
    // Add changes `schema` in place, so the result of the chain can be ignored and the local
    // returned. K must derive from Equipment for these member pointers to apply to it.
    schema.Add(BaseMember("Equipment", BackingField("cost")), &Equipment::cost)
        .Add(BaseMember("Equipment", BackingField("quantity")), &Equipment::quantity)
        .Add(BaseMember("Equipment", BackingField("information")), &Equipment::information);
    return schema;
}

// A weapon: the card's name and id, the weapon's own members, then the equipment's.
template <class K>
const ClassSchema<K>& WeaponSchema(const char* className) {
    // The static exists once per K, so each weapon type has its own table. `className` counts only
    // in the first call for a given K; another name passed later would be ignored.
    static const auto schema =
        WithEquipmentMembers(ClassSchema<K>(className)
                                 .Add("name", &Card::name)
                                 .Add("id", &Card::id)
                                 .Add(BaseMember("Weapon", BackingField("direction")), &Weapon::direction)
                                 .Add(BaseMember("Weapon", BackingField("damage")), &Weapon::damage)
                                 .Add(BaseMember("Weapon", BackingField("range")), &Weapon::range));
    return schema;
}

// A device without fields of its own.
template <class K>
const ClassSchema<K>& DeviceSchema(const char* className) {
    // The members of Card go in under their plain names, while the Equipment members that follow
    // are qualified with their class.
    static const auto schema =
        WithEquipmentMembers(ClassSchema<K>(className).Add("name", &Card::name).Add("id", &Card::id));
    return schema;
}

// A device with shield points (the shield, and the anchor that never uses them).
template <class K>
const ClassSchema<K>& ShieldPointsDeviceSchema(const char* className) {
    // shieldPoints comes first, ahead of the inherited name and id. `&K::shieldPoints` is looked
    // up in each device class, so the two devices need no common base that declares it.
    static const auto schema = WithEquipmentMembers(ClassSchema<K>(className)
                                                        .Add("shieldPoints", &K::shieldPoints)
                                                        .Add("name", &Card::name)
                                                        .Add("id", &Card::id));
    return schema;
}

// A consumable: the card's name and id, the damage held by Consumable, then the equipment's
// members.
template <class K>
const ClassSchema<K>& ConsumableSchema(const char* className) {
    // The class qualifier keeps this damage distinct from the one that weapons store under Weapon.
    static const auto schema =
        WithEquipmentMembers(ClassSchema<K>(className)
                                 .Add("name", &Card::name)
                                 .Add("id", &Card::id)
                                 .Add(BaseMember("Consumable", BackingField("damage")), &Consumable::damage));
    return schema;
}

}  // namespace

const ClassSchema<Vector>& ExternalSchema<Vector>::Get() {
    static const auto schema = ClassSchema<Vector>("Vector").Add("x", &Vector::x).Add("z", &Vector::z);
    return schema;
}

// Only `active` is named through BackingField; the other members use their plain names. Adding or
// removing that wrapper changes the stored name, even though the C++ member stays the same.
const ClassSchema<BoostAddOn>& ExternalSchema<BoostAddOn>::Get() {
    static const auto schema = ClassSchema<BoostAddOn>("BoostAddOn")
                                   .Add("position", &BoostAddOn::position)
                                   .Add("direction", &BoostAddOn::direction)
                                   .Add("speed", &BoostAddOn::speed)
                                   .Add("ownerUid", &BoostAddOn::ownerUid)
                                   .Add("ownerName", &BoostAddOn::ownerName)
                                   .Add(BackingField("active"), &BoostAddOn::active);
    return schema;
}

// The stored names come in three forms: plain, through BackingField, and qualified with the base
// class. uid and name are reached through Shooter yet stand unqualified among the robot's own
// members, while Shooter's position and orientation are qualified and close the list. The strings
// are the stored names, the spelling inShoopingQueue included, so they must stay as they are when
// a C++ member is renamed.
const ClassSchema<Pawn>& ExternalSchema<Pawn>::Get() {
    static const auto schema =
        ClassSchema<Pawn>("Pawn")
            .Add("positionTrail", &Pawn::positionTrail)
            .Add("holster", &Pawn::holster)
            .Add(BackingField("life"), &Pawn::life)
            .Add(BackingField("inGame"), &Pawn::inGame)
            .Add(BackingField("frozen"), &Pawn::frozen)
            .Add(BackingField("frozenIndex"), &Pawn::frozenIndex)
            .Add(BackingField("destroyedIndex"), &Pawn::destroyedIndex)
            .Add(BackingField("previousPosition"), &Pawn::previousPosition)
            .Add("startPosition", &Pawn::startPosition)
            .Add("startOrientation", &Pawn::startOrientation)
            .Add(BackingField("homePosition"), &Pawn::homePosition)
            .Add(BackingField("homeOrientation"), &Pawn::homeOrientation)
            .Add(BackingField("isPoweredDown"), &Pawn::isPoweredDown)
            .Add(BackingField("inShoopingQueue"), &Pawn::inShoopingQueue)
            .Add(BackingField("uid"), &Shooter::uid)
            .Add(BackingField("name"), &Shooter::name)
            .Add(BackingField("damageTaken"), &Pawn::damageTaken)
            .Add(BackingField("damageGiven"), &Pawn::damageGiven)
            .Add(BackingField("traversedTiles"), &Pawn::traversedTiles)
            .Add(BackingField("kills"), &Pawn::kills)
            .Add(BackingField("deaths"), &Pawn::deaths)
            .Add(BackingField("timeUsed"), &Pawn::timeUsed)
            .Add("visitedCheckpoints", &Pawn::visitedCheckpoints)
            .Add("visitedShops", &Pawn::visitedShops)
            .Add(BaseMember("Shooter", BackingField("position")), &Shooter::position)
            .Add(BaseMember("Shooter", BackingField("orientation")), &Shooter::orientation);
    return schema;
}

// clang-format off
const ClassSchema<Weapon_Laser>& ExternalSchema<Weapon_Laser>::Get() { return WeaponSchema<Weapon_Laser>("Weapon_Laser"); }
// In each of these getters the template argument and the string must name the same kind: the
// argument selects the members, the string the name they are stored under.
const ClassSchema<Weapon_TwinLaser>& ExternalSchema<Weapon_TwinLaser>::Get() { return WeaponSchema<Weapon_TwinLaser>("Weapon_TwinLaser"); }
const ClassSchema<Weapon_RearLaser>& ExternalSchema<Weapon_RearLaser>::Get() { return WeaponSchema<Weapon_RearLaser>("Weapon_RearLaser"); }
const ClassSchema<Weapon_PressorBeam>& ExternalSchema<Weapon_PressorBeam>::Get() { return WeaponSchema<Weapon_PressorBeam>("Weapon_PressorBeam"); }
const ClassSchema<Weapon_TractorBeam>& ExternalSchema<Weapon_TractorBeam>::Get() { return WeaponSchema<Weapon_TractorBeam>("Weapon_TractorBeam"); }
const ClassSchema<Weapon_MultiLaser>& ExternalSchema<Weapon_MultiLaser>::Get() { return WeaponSchema<Weapon_MultiLaser>("Weapon_MultiLaser"); }
const ClassSchema<Device_CacheMemory>& ExternalSchema<Device_CacheMemory>::Get() { return DeviceSchema<Device_CacheMemory>("Device_CacheMemory"); }
const ClassSchema<Device_ExtendedMemory>& ExternalSchema<Device_ExtendedMemory>::Get() { return DeviceSchema<Device_ExtendedMemory>("Device_ExtendedMemory"); }
const ClassSchema<Device_PowerAmp>& ExternalSchema<Device_PowerAmp>::Get() { return DeviceSchema<Device_PowerAmp>("Device_PowerAmp"); }
const ClassSchema<Device_Anchor>& ExternalSchema<Device_Anchor>::Get() { return ShieldPointsDeviceSchema<Device_Anchor>("Device_Anchor"); }
const ClassSchema<Device_Shield>& ExternalSchema<Device_Shield>::Get() { return ShieldPointsDeviceSchema<Device_Shield>("Device_Shield"); }
const ClassSchema<Consumable_Toolkit>& ExternalSchema<Consumable_Toolkit>::Get() { return ConsumableSchema<Consumable_Toolkit>("Consumable_Toolkit"); }
const ClassSchema<Consumable_Mine>& ExternalSchema<Consumable_Mine>::Get() { return ConsumableSchema<Consumable_Mine>("Consumable_Mine"); }
const ClassSchema<Consumable_Cogs>& ExternalSchema<Consumable_Cogs>::Get() { return ConsumableSchema<Consumable_Cogs>("Consumable_Cogs"); }
// clang-format on

}  // namespace gs::serial

namespace gs {

// Works on the caller's list in place, and the remaining items keep their order. A list of five
// items with two nulls ends with three and logs that 2 were dropped; an empty list or one without
// nulls is left as it was and logs nothing.
void serial::DropNullItems(std::vector<std::shared_ptr<Equipment>>& items, const char* where) {
    // Taken before the erase, because the difference in size gives both the condition and the
    // number for the log line.
    const auto before = items.size();
    std::erase(items, nullptr);
    if (items.size() != before)
        Log::Warning("File: dropped " + std::to_string(before - items.size()) + " empty item(s) from " +
                     where);
}

// The cheap navigator is missing on purpose: it refers to a board tile, which
// a saved game cannot hold, so a save with one fails with a log line.
const serial::KindTable<Equipment>& Equipment::SerialKinds() {
    // A storable kind needs three matching places: its line here, its GS_STORED_EQUIPMENT_KIND
    // line in the header and its ExternalSchema getter above. The getters return the member
    // tables; this table ties those kinds to the Equipment base, so that a list of base pointers
    // can hold them.
    static const auto kinds = serial::KindTable<Equipment>("Equipment")
                                  .Add<Weapon_Laser>()
                                  .Add<Weapon_TwinLaser>()
                                  .Add<Weapon_RearLaser>()
                                  .Add<Weapon_PressorBeam>()
                                  .Add<Weapon_TractorBeam>()
                                  .Add<Weapon_MultiLaser>()
                                  .Add<Device_CacheMemory>()
                                  .Add<Device_ExtendedMemory>()
                                  .Add<Device_PowerAmp>()
                                  .Add<Device_Anchor>()
                                  .Add<Device_Shield>()
                                  .Add<Consumable_Toolkit>()
                                  .Add<Consumable_Mine>()
                                  .Add<Consumable_Cogs>();
    return kinds;
}

// The equipment list is the holster's only stored member.
const serial::ClassSchema<PlayerHolster>& PlayerHolster::Schema() {
    static const auto schema = serial::ClassSchema<PlayerHolster>("PlayerHolster")
                                   .Add("equipment", &PlayerHolster::equipment)
                                   .AfterRead([](PlayerHolster& holster, const serial::MemberPresence&) {
                                       // Runs once the members have been read, so code that walks
                                       // a loaded holster need not check for null items. The
                                       // presence argument is unused, since an absent list has
                                       // nothing to drop.
                                       serial::DropNullItems(holster.equipment, "a robot's holster");
                                   });
    return schema;
}

}  // namespace gs
