/*
 * Copies another object's world pose onto its own each frame.
 */
#include "widgets/UiTransformClone.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void UiTransformClone::RemapReferences(const CloneMap& map) {
    map.Remap(transformToClone);
}

void UiTransformClone::LateUpdate() {
    // The handle is resolved anew each time; on null the object keeps its last pose.
    if (SceneObject* target = transformToClone.Get())
        Object().SetPositionAndRotation(target->Position(), target->Rotation());
}

}  // namespace gs
