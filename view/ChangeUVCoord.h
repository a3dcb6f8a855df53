#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace gs {

// Lets a tile model show one cell of a texture sheet: the board construction
// gives each plain tile a random cell, so neighbouring tiles don't repeat.
class ChangeUVCoord : public CopyableComponent<ChangeUVCoord> {
public:
    // Whether the model's texture is a sheet of cells at all.
    bool hasTileSheet = false;
    // Cells across (x) and down (y) of the sheet.
    glm::vec2 tileSheetSize{1.0f, 1.0f};

    // Gives the object's mesh its own copy whose first four texture coordinates
    // span offset to offset + tiling; further vertices get (0, 0).
    void SetUVCoordinates(const glm::vec2& offset, const glm::vec2& tiling);
};

}  // namespace gs
