/*
 * Gives loose props their knocks, blast pushes and removal below the floor. Awake finds the body
 * that the later pushes go through, and starts the routine that unlocks sound. Collisions reach
 * PlaySound with values from the virtual Clip, MaxVolume and SpeedLimit, so most kinds differ only
 * in those; Cardboard adds a hop and Window a sleeping start.
 */
#include "view/FallingObject.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace gs {

Utility::RandomFloat FallingObject::random;

void FallingObject::Awake() {
    body = Object().GetComponent<RigidBody>();
    StartRoutine(AllowSounds());
}

Routine FallingObject::AllowSounds() {
    co_await WaitSeconds(1.0);
    playSound = true;
}

void FallingObject::Update() {
    if (Object().Position().y < LOWEST) Object().SetActive(false);
}

void FallingObject::PlaySound(ViewSounds::Effect clip, float impactSpeed, float maxVolume, float speedLimit) {
    // Written as a negated comparison, so a speed that is not a number is silent too.
    if (!playSound || !(impactSpeed > speedLimit)) return;
    // Full volume comes 4 above the limit: a box hit at 2.2 with limit 0.2 gets 0.5 x 0.3 = 0.15.
    ViewSounds::PlayOneShot(Object(), clip,
                            std::clamp((impactSpeed - speedLimit) * 0.25f, 0.0f, 1.0f) * maxVolume);
}

void FallingObject::AddExplosionForce(float power, const glm::vec3& position, float radius,
                                      float upwardsModifier) {
    if (RigidBody* own = body.Get()) own->AddExplosionForce(power, position, radius, upwardsModifier);
}

void FallingObject::OnCollisionEnter(const Collision& collision) {
    PlaySound(Clip(), glm::length(collision.relativeVelocity), MaxVolume(), SpeedLimit());
}

namespace {

// Whether a collider belongs to a robot model: its object or one above it, up
// to the object of its body, is tagged "Pawn".
bool IsRobot(const Collider& collider) {
    const RigidBody* owner = collider.AttachedRigidBody();
    for (const SceneObject* at = &collider.Object(); at; at = at->Parent()) {
        if (at->tag == "Pawn") return true;
        // Objects above the body's own are not asked; without a body the walk goes up to the root.
        if (owner && at == &owner->Object()) break;
    }
    return false;
}

}  // namespace

void Cardboard::OnCollisionEnter(const Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    const bool robot = !collision.contacts.empty() && collision.contacts.front().otherCollider &&
                       IsRobot(*collision.contacts.front().otherCollider);
    PlaySound(Clip(), speed, MaxVolume(), robot ? 0.1f : 0.2f);
    if (!robot || !body) return;
    const glm::vec3 hop(random.Next(0.0f, maxForce), random.Next(0.0f, maxForce),
                        random.Next(0.0f, maxForce));
    body->AddForceAtPosition(hop, collision.contacts.front().point, ForceMode::IMPULSE);
}

void Window::Awake() {
    FallingObject::Awake();
    // The base Awake must run first, since it fills the body handle.
    if (body) body->Sleep();
}

}  // namespace gs
