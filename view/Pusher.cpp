/*
 * Animates a pusher plate and its rods as one linkage, measured as a share of full travel.
 * FullPush or SmallPush first stores the target, time and volume of a stroke, and
 * AnimateGraphics_local then plays it out and back. MoveTo turns the way still to go into
 * per-frame steps for Shift, the one place that moves parts.
 */
#include "view/Pusher.h"

#include <algorithm>

#include "assets/BoardAssets.h"
#include "model/UtilityMotion.h"
#include "view/AnimationSpeed.h"
#include "view/LaserSight.h"
#include "view/ViewSounds.h"

namespace gs {

void Pusher::OnEnable() {
    LaserSight::Track(Object());
}

void Pusher::OnDisable() {
    LaserSight::Untrack(Object());
}

ShortAnimation* Pusher::FullPush() {
    pushPosition = 1.0f;
    volumeScale = 0.7f;
    // The move time is read when the stroke is chosen, so a later change of speed does not alter
    // this stroke.
    pushTime = AnimationSpeed::Times().move * 0.7f;
    return this;
}

ShortAnimation* Pusher::SmallPush() {
    pushPosition = 0.2f;
    volumeScale = 0.05f;
    pushTime = AnimationSpeed::Times().move * 0.5f;
    return this;
}

void Pusher::SetupPushOnEvenRegisters(bool status) {
    indicatorsLit.assign(BoardAssets::PUSHER_INDICATORS, false);
    // With status true, i = 1 gives true == true and is lit, while i = 0 gives false == true and
    // stays dark.
    for (int i = 0; i < BoardAssets::PUSHER_INDICATORS; ++i) indicatorsLit[i] = (i % 2 == 1) == status;
    BoardAssets::LightPusherRegisters(Object(), status);
}

// Only direct children count as rods. Without a plate the search runs again on the next call, so
// the lists are emptied first to avoid double entries.
void Pusher::FindParts() {
    if (pusherBase) return;
    pusherBase = Object().FindChild(BoardAssets::PUSHER_BASE);
    thinRods.clear();
    thickRods.clear();
    for (int i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        if (child.Name() == "ThinRod")
            thinRods.emplace_back(child);
        else if (child.Name() == "ThickRod")
            thickRods.emplace_back(child);
    }
}

float Pusher::CurrentPosition() {
    FindParts();
    // This also guards the division; a missing plate or zero travel reads as position 0.
    if (!pusherBase || pusherMax <= 0.0f) return 0.0f;
    return std::clamp(pusherBase->LocalPosition().z / pusherMax, 0.0f, 1.0f);
}

void Pusher::Shift(float delta) {
    auto stretch = [delta](std::vector<Handle<SceneObject>>& rods, float travel) {
        for (Handle<SceneObject>& rod : rods) {
            if (!rod) continue;
            glm::vec3 scale = rod->LocalScale();
            // A rod grows and moves by the same amount, and its length stops at 0.
            scale.z = std::max(0.0f, scale.z + travel * delta);
            rod->SetLocalScale(scale);
            glm::vec3 position = rod->LocalPosition();
            position.z += travel * delta;
            rod->SetLocalPosition(position);
        }
    };
    stretch(thinRods, thinMax);
    stretch(thickRods, thickMax);
    if (pusherBase) {
        glm::vec3 position = pusherBase->LocalPosition();
        position.z += pusherMax * delta;
        pusherBase->SetLocalPosition(position);
    }
}

void Pusher::Start() {
    FindParts();
    // The shift is relative: a plate found at 0 moves by 0.03 x 0.3 = 0.009 units.
    Shift(REST_POSITION - CurrentPosition());
}

Routine Pusher::MoveTo(float position) {
    Handle<Pusher> self(this);
    // The interpolator gets the distance, not the target: from rest to a full stroke that is 1 -
    // 0.03 = 0.97. Its values go to Shift as steps.
    Utility::SInterp interpolator(position - CurrentPosition(), pushTime);
    while (!interpolator.IsFinished()) {
        float delta = interpolator.GetValue();
        // The pusher may be gone after a frame's wait, so the handle is tested before any member
        // is touched.
        if (!self) co_return;
        Shift(delta);
        co_await NextFrame();
    }
}

Routine Pusher::AnimateGraphics_local() {
    FindParts();
    Handle<Pusher> self(this);
    // One stroke sound going out and one coming back.
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::PUSHER, volumeScale);
    co_await MoveTo(pushPosition);
    if (!self) co_return;
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::PUSHER, volumeScale);
    co_await MoveTo(REST_POSITION);
}

}  // namespace gs
