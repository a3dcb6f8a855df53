#pragma once

namespace gs {

class SceneRuntime;

// The templates of the information drawer's content, made in code: the
// label template of the registry's text group, the equipment card of the
// shop-items group (also the workshop's and the inventory's), and the player
// information content with its badge row, name carousel and buttons, health
// and checkpoint rows with counters, equipment places, full-card place and
// the two covers the drawer fades.
class DrawerTemplates {
public:
    // The equipment places of the content; at least the game's equipment maximum.
    static constexpr int equipmentPlaces = 8;

    // Registers every template, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
