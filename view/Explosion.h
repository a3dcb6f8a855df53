#pragma once

#include "platform/scene/Component.h"

namespace gs {

// The burst at the end of a laser beam: sounds the explosion when it starts
// and removes its object once the particle effects in it have died out (at
// once when it has none). Nothing near it is thrown about: the board view has
// no physics for the scenery props.
class Explosion : public CopyableComponent<Explosion> {
protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace gs
