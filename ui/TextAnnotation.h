#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

// A text panel standing in the 3D scene over a board position, on a
// world-space canvas, with an optional arrow pointing down at the position.
// It turns to face the main camera after every frame's updates, so that it
// reads from wherever the camera looks. Sizes are in world units; the canvas
// draws `canvasUnitsPerWorldUnit` of its units in one world unit.
class TextAnnotation : public CopyableComponent<TextAnnotation> {
public:
    static constexpr float canvasUnitsPerWorldUnit = 100.0f;

    Handle<GeneralRichText> pointer;
    Handle<GeneralRichText> text;
    Handle<GeneralUiElement> textPanel;
    // The least height of the panel.
    float minPanelHeight = 2.0f;

    // Stands the annotation at the world point (x, y, z) with a panel of
    // size.x wide showing `body`, the arrow shown exactly when `showPointer` is
    // set; the title is not shown.
    void Setup(float x, float y, float z, const glm::vec2& size, const std::string& body,
               const std::string& title, bool showPointer);

    void RemapReferences(const CloneMap& map) override;

protected:
    void LateUpdate() override;
};

}  // namespace gs
