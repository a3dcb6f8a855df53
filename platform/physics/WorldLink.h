#pragma once

#include "platform/scene/Handle.h"

namespace gs {

class PhysicsWorld;

// Where a physics world keeps a collider or a body: the world and its record
// there. A copied component is in no world, so copies start empty.
struct WorldLink {
    WorldLink() = default;
    WorldLink(const WorldLink&) {}
    WorldLink& operator=(const WorldLink&) { return *this; }

    Handle<PhysicsWorld> world;
    void* record = nullptr;
};

}  // namespace gs
