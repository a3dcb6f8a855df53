#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gs {

// A random (version 4) globally unique identifier.
class Guid {
public:
    // A new identifier from the system's random source.
    static Guid NewGuid();

    // The text form: 32 lowercase hexadecimal digits in groups of 8-4-4-4-12 joined by hyphens.
    std::string ToString() const;

    std::array<uint8_t, 16> bytes{};
};

}  // namespace gs
