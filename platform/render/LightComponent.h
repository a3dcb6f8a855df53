#pragma once

#include "platform/render/Light.h"
#include "platform/scene/Component.h"

namespace gs {

// A light standing where its object stands: a directional light shines along
// the object's forward axis, a point light from its position. It lights the
// scene while the component is active and enabled.
class LightComponent : public CopyableComponent<LightComponent> {
public:
    LightComponent() = default;
    explicit LightComponent(Light::Type type) { light.type = type; }

    // The light settings; position and rotation are taken from the object.
    Light light;

    // The light with the object's current world pose.
    const Light& Synced();
};

}  // namespace gs
