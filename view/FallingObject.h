#pragma once

#include <glm/vec3.hpp>

#include "model/Utility.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "view/ViewSounds.h"

namespace gs {

class RigidBody;

// A loose scenery prop (cardboard box, barrel, canister, window) that the
// physics moves: it knocks with its kind's sound when it hits something hard
// enough, is thrown about by explosions and beams, and leaves the scene when
// it falls below the floor (y = -10). The knocks stay silent for the first
// second after the prop wakes, while the props of a new scene settle. The
// prop sounds on its own object; its body is the rigid body of that object.
class FallingObject : public Component, public PhysicsListener {
public:
    // The prop's own body, found when it wakes.
    Handle<RigidBody> body;
    // Knocks are heard; set 1 s after waking.
    bool playSound = false;

    // Plays `clip` once when the impact speed is above `speedLimit` and knocks
    // are heard, at clamp((speed - limit) x 0.25, 0, 1) x `maxVolume`.
    void PlaySound(ViewSounds::Effect clip, float impactSpeed, float maxVolume, float speedLimit);
    // The physics' blast push on the prop's body (see RigidBody::AddExplosionForce).
    void AddExplosionForce(float power, const glm::vec3& position, float radius, float upwardsModifier);

    // The props' and board triggers' own random numbers, apart from the game's,
    // so that scenery never changes what the rules draw.
    static Utility::RandomFloat random;
    // Below this height a prop leaves the scene.
    static constexpr float LOWEST = -10.0f;

protected:
    FallingObject() = default;
    FallingObject(const FallingObject& other) : Component(other) {}

    void Awake() override;
    void Update() override;
    // The kind's knock: its clip, loudest volume and speed limit.
    void OnCollisionEnter(const Collision& collision) override;
    virtual ViewSounds::Effect Clip() const = 0;
    virtual float MaxVolume() const = 0;
    virtual float SpeedLimit() const { return 0.2f; }

private:
    Routine AllowSounds();
};

// A cardboard box: a faint knock, and a hop when a robot bumps into it.
class Cardboard : public CopyableComponent<Cardboard, FallingObject> {
public:
    // The greatest part of the hop along each axis.
    float maxForce = 1.0f;

protected:
    void OnCollisionEnter(const Collision& collision) override;
    ViewSounds::Effect Clip() const override { return ViewSounds::Effect::BOX_HIT_1; }
    float MaxVolume() const override { return 0.3f; }
};

// A plastic barrel.
class PlasticBarrel : public CopyableComponent<PlasticBarrel, FallingObject> {
protected:
    ViewSounds::Effect Clip() const override { return ViewSounds::Effect::BOX_HIT_2; }
    float MaxVolume() const override { return 0.8f; }
};

// A metal barrel.
class MetallicBarrel : public CopyableComponent<MetallicBarrel, FallingObject> {
protected:
    ViewSounds::Effect Clip() const override { return ViewSounds::Effect::METAL_HIT_2; }
    float MaxVolume() const override { return 0.6f; }
};

// A metal gas canister.
class MetallicCannister : public CopyableComponent<MetallicCannister, FallingObject> {
protected:
    ViewSounds::Effect Clip() const override { return ViewSounds::Effect::METAL_HIT_1; }
    float MaxVolume() const override { return 0.8f; }
};

// A window pane: it hangs in its frame, asleep, until something throws it,
// and breaks with a crash when it lands.
class Window : public CopyableComponent<Window, FallingObject> {
protected:
    void Awake() override;
    ViewSounds::Effect Clip() const override { return ViewSounds::Effect::GLASS_BREAKS; }
    float MaxVolume() const override { return 1.0f; }
    float SpeedLimit() const override { return 0.4f; }
};

}  // namespace gs
