#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace gs {

class Material;

// Scrolls the main texture of materials by a constant speed in game time,
// every frame: the belts of a board run because their rubber materials scroll.
class TextureScroller : public CopyableComponent<TextureScroller> {
public:
    struct Entry {
        std::shared_ptr<Material> material;
        // Texture offset change per game second.
        glm::vec2 speed{0.0f};
    };

    // Adds a material to scroll.
    void Add(std::shared_ptr<Material> material, const glm::vec2& speed);
    // The materials being scrolled, in the order added.
    const std::vector<Entry>& Entries() const { return entries; }

protected:
    void Update() override;

private:
    std::vector<Entry> entries;
};

}  // namespace gs
