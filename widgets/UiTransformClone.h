#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class SceneObject;

// Keeps its object on another object: after every frame's updates it takes
// the world position and rotation of `transformToClone`.
class UiTransformClone : public CopyableComponent<UiTransformClone> {
public:
    Handle<SceneObject> transformToClone;

    void RemapReferences(const CloneMap& map) override;

protected:
    void LateUpdate() override;
};

}  // namespace gs
