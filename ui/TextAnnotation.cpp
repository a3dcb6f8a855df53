/*
 * Fills a text panel, sizes it to its body and copies the main camera's rotation to it on each
 * late update.
 */
#include "ui/TextAnnotation.h"

#include <algorithm>

#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

void TextAnnotation::RemapReferences(const CloneMap& map) {
    map.Remap(pointer);
    map.Remap(text);
    map.Remap(textPanel);
}

void TextAnnotation::Setup(float x, float y, float z, const glm::vec2& size, const std::string& body,
                           const std::string&, bool showPointer) {
    Object().SetPosition({x, y, z});
    if (textPanel) textPanel->SetWidth(size.x * canvasUnitsPerWorldUnit);
    if (text) text->SetText(body);
    if (pointer) pointer->Object().SetActive(showPointer);
    // The layout runs after the new width and body are set and before PreferredHeight is read, so
    // that the height is measured from them.
    if (Canvas* canvas = Object().GetComponent<Canvas>()) canvas->UpdateLayout();
    const Label* label = text ? text->text.Get() : nullptr;
    const float textHeight = (label ? label->PreferredHeight() : 0.0f) / canvasUnitsPerWorldUnit;
    // A label 150 units high is 1.5 world units; with the margin that makes 1.7, below the default
    // minimum of 2, so the panel becomes 200 units high.
    if (textPanel)
        textPanel->SetHeight(std::max(minPanelHeight, textHeight + 0.2f) * canvasUnitsPerWorldUnit);
}

void TextAnnotation::LateUpdate() {
    if (CameraComponent* camera = CameraComponent::Main(Runtime()))
        Object().SetRotation(camera->Object().Rotation());
}

}  // namespace gs
