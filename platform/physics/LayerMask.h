#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gs {

// The names of the 32 scene layers and the bit masks made of them. Layer n is
// bit n of a mask; a scene object's `layer` picks its bit. "Default" (0) and
// "Ignore Raycast" (2) are named from the start; the game names the others
// when it sets up its scenes. Main thread only.
class LayerMask {
public:
    static constexpr int COUNT = 32;
    static constexpr uint32_t EVERYTHING = 0xFFFFFFFFu;

    // Names layer `layer` (0..31); an empty name clears it.
    static void SetName(int layer, std::string name);
    // The layer called `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer (empty for an unnamed or impossible layer).
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // True when `layer` is in `mask`.
    static bool Contains(uint32_t mask, int layer) {
        return layer >= 0 && layer < COUNT && ((mask >> layer) & 1u);
    }
};

}  // namespace gs
