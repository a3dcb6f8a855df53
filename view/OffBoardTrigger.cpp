/*
 * Keeps a trigger box fitted to the board's size and passes each collider that leaves it to the
 * shared Throw.
 */
#include "view/OffBoardTrigger.h"

#include "platform/physics/Colliders.h"
#include "platform/scene/SceneObject.h"

namespace gs {

void OffBoardTrigger::Init(float size_x, float size_z) {
    // Tile centres run from 0 to size - 1, so 12 tiles span -0.5 to 11.5, centred on 5.5.
    center = glm::vec3(size_x / 2.0f - 0.5f, 1.0f, size_z / 2.0f - 0.5f);
    size = glm::vec3(size_x, 2.0f, size_z);
    BoxCollider& box = Box();
    box.center = center;
    box.size = size;
}

BoxCollider& OffBoardTrigger::Box() {
    BoxCollider* box = Object().GetComponent<BoxCollider>();
    if (!box) box = &Object().AddComponent<BoxCollider>();
    box->isTrigger = true;
    return *box;
}

void OffBoardTrigger::OnTriggerExit(Collider& other) {
    Throw(other, "OffBoardTrigger");
}

}  // namespace gs
