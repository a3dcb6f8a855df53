#pragma once

#include <glm/vec2.hpp>

namespace gs {

class SceneRuntime;

// The templates of the card rows, made in code: the empty rectangle the rows
// build their layers from, the draggable card, the register slot with its
// marker, status symbols, pulse and outline blinker, the hand slot, and the
// row container. Registered under the names of the registry's interface group.
class CardTemplates {
public:
    // The slots' sizes in canvas units; a card lies in its slot a little inset.
    static constexpr glm::vec2 registerSlotSize{100.0f, 140.0f};
    static constexpr glm::vec2 handSlotSize{64.0f, 90.0f};
    // The width of both rows.
    static constexpr float rowWidth = 680.0f;

    // Registers every template, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
};

}  // namespace gs
