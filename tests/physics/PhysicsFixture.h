#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Clock.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneRuntime.h"

namespace gs::test {

// A loaded scene on a manual clock whose frames are one fixed step long, so a
// frame is a physics step.
struct PhysicsFixture : ::testing::Test {
    ManualClock clock{Clock::fixedDeltaTime};
    ScopedClock scopedClock{clock};
    SceneRuntime runtime;

    PhysicsFixture() {
        runtime.RegisterScene("Play", [](Scene&) {});
        runtime.LoadScene("Play");
    }

    Scene& PlayScene() { return *runtime.FindScene("Play"); }
    PhysicsWorld& World() { return PhysicsWorld::Of(PlayScene()); }

    // A static floor whose top is at y = 0.
    SceneObject& Floor(float size = 20.0f) {
        SceneObject& floor = runtime.CreateObject("Floor");
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().size = glm::vec3(size, 1.0f, size);
        return floor;
    }

    // A dynamic box of `size` at `position`.
    SceneObject& Box(const std::string& name, const glm::vec3& position,
                     const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f) {
        SceneObject& box = runtime.CreateObject(name);
        box.SetPosition(position);
        box.AddComponent<BoxCollider>().size = size;
        box.AddComponent<RigidBody>().mass = mass;
        return box;
    }

    void Steps(int count) { runtime.Run(count); }
};

// Writes every physics callback of its object into a journal as
// "<object>.<callback>(<other object>)".
class EventJournal : public Component, public PhysicsListener {
public:
    explicit EventJournal(std::vector<std::string>* journal) : journal(journal) {}
    std::vector<std::string>* journal;
    // The impact speeds of the collisions that began.
    std::vector<float> enterSpeeds;

    void OnCollisionEnter(const Collision& collision) override {
        enterSpeeds.push_back(glm::length(collision.relativeVelocity));
        Note("CollisionEnter", *collision.collider);
    }
    void OnCollisionExit(const Collision& collision) override { Note("CollisionExit", *collision.collider); }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(const char* what, const Collider& other) {
        journal->push_back(Object().Name() + "." + what + "(" + other.Object().Name() + ")");
    }
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                       const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace gs::test
