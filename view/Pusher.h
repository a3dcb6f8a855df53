#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "view/Graphics.h"

namespace gs {

// The pusher plate mounted on a wall: its lights show on which registers it
// acts, and each run of its animation pushes the plate out to `pushPosition`
// and draws it back to rest. The plate moves along the model's own +Z (out of
// the wall), its rods stretching with it. Each stroke sounds going out and
// coming back, at the stroke's volume.
class Pusher : public CopyableComponent<Pusher, Graphics> {
public:
    // Where the plate rests between pushes, as a share of its full travel.
    static constexpr float REST_POSITION = 0.03f;

    // Full travel of the rods and of the plate, in units.
    float thinMax = 0.12f;
    float thickMax = 0.12f;
    float pusherMax = 0.3f;
    // Target of the next push (share of the full travel), its duration and its sound level.
    float pushPosition = 1.0f;
    float pushTime = 0.0f;
    float volumeScale = 1.0f;
    // Packed RGBA colours of lit and unlit register lights, red in the first byte.
    uint32_t activeColor = 0xFF00FF00u;
    uint32_t inactiveColor = 0xFF006400u;

    // A full stroke at the move time of the round's play speed x 0.7; returns
    // this pusher as the animation to run.
    ShortAnimation* FullPush();
    // An idle twitch at the move time x 0.5, for a register in which it pushed nothing.
    ShortAnimation* SmallPush();
    // Lights the lights of the registers the pusher acts in: registers 2 and 4
    // when true, 1, 3 and 5 when false (light i stands for register i + 1).
    void SetupPushOnEvenRegisters(bool status);
    // Whether light i is lit, after SetupPushOnEvenRegisters.
    const std::vector<bool>& IndicatorsLit() const { return indicatorsLit; }
    // The plate's position as a share of its full travel, clamped to 0..1.
    float CurrentPosition();

protected:
    void Start() override;
    // While about, the pusher's plate counts among the things that stop aiming beams.
    void OnEnable() override;
    void OnDisable() override;
    Routine AnimateGraphics_local() override;

private:
    // Finds the plate and the rods of the model, once.
    void FindParts();
    // Moves the plate and the rods towards `position` over pushTime, eased.
    Routine MoveTo(float position);
    // Moves everything by a share `delta` of the full travel at once.
    void Shift(float delta);

    Handle<SceneObject> pusherBase;
    std::vector<Handle<SceneObject>> thinRods;
    std::vector<Handle<SceneObject>> thickRods;
    std::vector<bool> indicatorsLit;
};

}  // namespace gs
