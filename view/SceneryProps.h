#pragma once

#include <cstdint>
#include <string>

namespace gs {

class BoardConfig;
class SceneObject;

// Dresses a course scene with its loose props and lamps: cardboard boxes
// (some stacked), barrels and gas canisters on plain tiles, a few boxes on the
// belts and gears for them to carry, all under "<layout>_Boxes_Manually" (the
// group a saved game keeps the poses of), and lamps under "<layout>_Lamps":
// lamps swinging over the side frames and tube lamps flickering under the far
// frame. Every draw comes from a generator of its own seeded with `seed`, so
// a course is dressed the same way every time and the game's random numbers
// are left alone. Props are named by kind and number, uniquely.
class SceneryProps {
public:
    // The group of the props of a layout.
    static std::string BoxesGroup(const std::string& layoutName) { return layoutName + "_Boxes_Manually"; }
    static std::string LampsGroup(const std::string& layoutName) { return layoutName + "_Lamps"; }

    // Puts the props and lamps of `layout` into the scene being built (or the
    // active scene), replacing groups of the same names. Without a template
    // registry (PrefabManager) nothing is placed.
    static void Place(const BoardConfig& layout, uint64_t seed);
};

}  // namespace gs
