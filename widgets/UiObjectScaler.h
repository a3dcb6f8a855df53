#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace gs {

// Pulses its object's size between the scale it woke with and `upScale` in
// every axis, `speed` times a second on the game clock; disabled, the object
// has its own scale again.
class UiObjectScaler : public CopyableComponent<UiObjectScaler> {
public:
    float speed = 1.0f;
    float upScale = 1.1f;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    glm::vec3 startScale{1.0f};
};

}  // namespace gs
