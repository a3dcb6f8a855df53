#pragma once

#include <cstdint>

#include "platform/gui/Graphic.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

// Makes the outline effect on its own object pulse: its alpha swings from the
// alpha it had when it woke down to nothing and back, `speed` times a second;
// disabled, the outline has its own colour again.
class UiOutlineBlink : public CopyableComponent<UiOutlineBlink> {
public:
    float speed = 1.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    std::uint32_t originalColor = 0;
    float time = 0.0f;
    Handle<Outline> outline;
};

}  // namespace gs
