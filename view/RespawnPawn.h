#pragma once

#include <functional>
#include <vector>

#include "model/Vector.h"
#include "platform/scene/Handle.h"
#include "view/PawnMaterials.h"
#include "view/ShortAnimation.h"

namespace gs {

class MeshRenderer;
class ParticleSystemComponent;

// Materialises a robot's model at its respawn pose: the model is shown at once
// on the pose and fades in over `spawnEffectTime` seconds at every animation
// speed, then keeps its normal look. One reusable component per robot model.
class RespawnPawn : public CopyableComponent<RespawnPawn, ShortAnimation> {
public:
    RespawnPawn() = default;
    RespawnPawn(const RespawnPawn& other);

    // The spawn particles of the model (may be empty).
    Handle<ParticleSystemComponent> spawnPs;
    float spawnEffectTime = 3.0f;
    // The fade-in threshold over the completed share of the effect (0..1).
    std::function<float(float)> fadeIn = [](float share) { return share; };
    // The board pose to appear at.
    Vector animateTo_Position;
    Vector animateTo_Orientation = Vector::forward();
    // Given by the model when it wakes: its body and its other parts, which
    // take the same look meanwhile and get their own materials back after it.
    PawnMaterials materials;
    Handle<MeshRenderer> renderer;
    std::vector<Handle<MeshRenderer>> parts;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    Routine AnimateGraphics_local() override;
};

}  // namespace gs
