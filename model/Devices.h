#pragma once

#include "model/Equipment.h"

namespace gs {

// One more cache slot: a card put there stays for the next round.
class Device_CacheMemory : public Device {
public:
    Device_CacheMemory()
        : Device("Cache Memory",
                 "Installs an extra memory slot which can store 1 instruction between rounds.") {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Device_CacheMemory>(*this); }
    std::string_view GetCardSymbol() const override { return "CacheMemoryPrefab"; }
};

// One more card dealt each round.
class Device_ExtendedMemory : public Device {
public:
    Device_ExtendedMemory()
        : Device("Extended Memory", "Increases the amount of instructions recevied each round by 1.") {}
    std::unique_ptr<Equipment> Copy() const override {
        return std::make_unique<Device_ExtendedMemory>(*this);
    }
    std::string_view GetCardSymbol() const override { return "ExtendedMemoryPrefab"; }
};

// Doubles the damage of its robot's damaging shots (see Weapon::DamageFor).
class Device_PowerAmp : public Device {
public:
    Device_PowerAmp()
        : Device("Power Amplifier",
                 "Doubles the power of all your weapons. It even amplifies the Twin Laser so better watch "
                 "out.") {}
    std::unique_ptr<Equipment> Copy() const override { return std::make_unique<Device_PowerAmp>(*this); }
    std::string_view GetCardSymbol() const override { return "PowerAmpPrefab"; }
};

}  // namespace gs
