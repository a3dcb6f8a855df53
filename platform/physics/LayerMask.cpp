/*
 * Keeps one table of layer names for the whole program and turns names into layer numbers and bit
 * masks.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace gs {

namespace {

// Built on first use, so code that runs during static initialisation can already call it.
std::array<std::string, LayerMask::COUNT>& Names() {
    static std::array<std::string, LayerMask::COUNT> names = [] {
        std::array<std::string, LayerMask::COUNT> built;
        built[0] = "Default";
        built[2] = "Ignore Raycast";
        return built;
    }();
    return names;
}

}  // namespace

void LayerMask::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < COUNT) Names()[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < COUNT; ++layer)
        if (Names()[layer] == name) return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < COUNT ? Names()[layer] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // "Default" and "Ignore Raycast" give 1 | 4 = 5.
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= uint32_t{1} << layer;
    return mask;
}

}  // namespace gs
