#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/gui/Graphic.h"

namespace gs {

// A coloured rectangle, plain or showing a sprite: a region of a texture
// (all of it when `spriteRect` is empty). A sliced image keeps the border of
// its sprite (left, bottom, right, top, in texels) at its size in canvas units
// and stretches only the middle, for panels and buttons of any size.
class UiImage : public CopyableComponent<UiImage, Graphic> {
public:
    enum class Type { SIMPLE, SLICED };

    std::shared_ptr<Texture> sprite;
    // x, y, width, height in texels; zero size: the whole texture.
    glm::vec4 spriteRect{0.0f};
    // Left, bottom, right, top in texels.
    glm::vec4 border{0.0f};
    Type type = Type::SIMPLE;
    // Texels per canvas unit for the sliced border.
    float pixelsPerUnit = 1.0f;

    // One quad, or nine for a sliced sprite.
    void PopulateMesh(std::vector<UiVertex>& quads) const override;
    std::shared_ptr<Texture> MainTexture() const override { return sprite; }
};

// A rectangle showing any texture, a render texture included, through the
// texture-space rectangle `uvRect` (x, y, width, height).
class RawImage : public CopyableComponent<RawImage, Graphic> {
public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // One quad over the rectangle showing `uvRect` of the texture.
    void PopulateMesh(std::vector<UiVertex>& quads) const override;
    std::shared_ptr<Texture> MainTexture() const override { return texture; }
};

}  // namespace gs
