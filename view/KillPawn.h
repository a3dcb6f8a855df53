#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Handle.h"
#include "view/PawnMaterials.h"
#include "view/ShortAnimation.h"

namespace gs {

class MeshRenderer;
class ParticleSystemComponent;

// Dissolves a destroyed robot's model over `dissolveEffectTime` seconds and
// leaves it deactivated; with animation off the model is deactivated at once.
// The dissolve threshold "_cutoff" is set per renderer, so robots dissolving
// together do not share it. One reusable component per robot model.
class KillPawn : public CopyableComponent<KillPawn, ShortAnimation> {
public:
    KillPawn() = default;
    KillPawn(const KillPawn& other);

    // The dissolve particles of the model (may be empty).
    Handle<ParticleSystemComponent> dissolvePs;
    float dissolveEffectTime = 4.0f;
    // The dissolve threshold over the completed share of the effect (0..1).
    std::function<float(float)> fadeIn = [](float share) { return share; };
    // Given by the model when it wakes: its body and its other parts, which
    // take the same look meanwhile and get their own materials back after it.
    PawnMaterials materials;
    Handle<MeshRenderer> renderer;
    std::vector<Handle<MeshRenderer>> parts;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Start() override;
    Routine AnimateGraphics_local() override;
};

}  // namespace gs
