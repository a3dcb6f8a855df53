#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "tests/physics/PhysicsFixture.h"

namespace gs {
namespace {

using test::EventJournal;
using test::PhysicsFixture;
using Journal = std::vector<std::string>;

using CollisionEventsTest = PhysicsFixture;

TEST_F(CollisionEventsTest, ALandingBoxReportsOneEnterWithItsImpactSpeedAndAnExitWhenLifted) {
    Journal journal;
    SceneObject& floor = Floor();
    floor.AddComponent<EventJournal>(&journal);
    SceneObject& box = Box("Box", {0.0f, 1.5f, 0.0f});
    EventJournal& events = box.AddComponent<EventJournal>(&journal);
    // Falling 1 unit: about 4.4 units per second at the impact.
    Steps(80);
    EXPECT_EQ(journal, (Journal{"Floor.CollisionEnter(Box)", "Box.CollisionEnter(Floor)"}));
    ASSERT_EQ(events.enterSpeeds.size(), 1u);
    EXPECT_NEAR(events.enterSpeeds[0], 4.43f, 0.25f);

    journal.clear();
    box.SetPosition({0.0f, 5.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(journal, (Journal{"Floor.CollisionExit(Box)", "Box.CollisionExit(Floor)"}));
}

TEST_F(CollisionEventsTest, AKinematicBodyPassingThroughATriggerEntersAndLeavesOnce) {
    Journal journal;
    SceneObject& zone = runtime.CreateObject("Zone");
    BoxCollider& volume = zone.AddComponent<BoxCollider>();
    volume.size = {2.0f, 2.0f, 2.0f};
    volume.isTrigger = true;
    zone.AddComponent<EventJournal>(&journal);

    // A robot-like body of several parts, moved by the game.
    SceneObject& mover = runtime.CreateObject("Mover");
    mover.SetPosition({-4.0f, 0.0f, 0.0f});
    RigidBody& body = mover.AddComponent<RigidBody>();
    body.SetKinematic(true);
    for (float side : {-0.2f, 0.2f}) {
        SceneObject& part = mover.AddChild("Part");
        part.SetLocalPosition({side, 0.0f, 0.0f});
        part.AddComponent<BoxCollider>().size = glm::vec3(0.3f);
    }
    for (int step = 0; step < 80; ++step) {
        mover.Translate({0.1f, 0.0f, 0.0f});
        Steps(1);
    }
    EXPECT_EQ(journal, (Journal{"Zone.TriggerEnter(Part)", "Zone.TriggerExit(Part)"}));
    // Static things never stop it, and a trigger stops nothing.
    EXPECT_NEAR(mover.Position().x, 4.0f, 1e-4f);
}

TEST_F(CollisionEventsTest, ABodyLeavingTheWorldEndsItsPairsWithoutAnExit) {
    Journal journal;
    SceneObject& zone = runtime.CreateObject("Zone");
    BoxCollider& volume = zone.AddComponent<BoxCollider>();
    volume.size = glm::vec3(4.0f);
    volume.isTrigger = true;
    zone.AddComponent<EventJournal>(&journal);
    SceneObject& box = Box("Box", glm::vec3(0.0f));
    box.GetComponent<RigidBody>()->useGravity = false;
    Steps(2);
    EXPECT_EQ(journal, (Journal{"Zone.TriggerEnter(Box)"}));
    box.SetActive(false);
    Steps(2);
    box.SetActive(true);
    Steps(2);
    EXPECT_EQ(journal, (Journal{"Zone.TriggerEnter(Box)", "Zone.TriggerEnter(Box)"}));
}

// Destroys the other side's object at once when a collision begins.
class Breaker : public Component, public PhysicsListener {
public:
    void OnCollisionEnter(const Collision& collision) override {
        ++calls;
        Runtime().DestroyImmediate(collision.collider->Object());
    }
    int calls = 0;
};

TEST_F(CollisionEventsTest, NoCallbackReachesADestroyedComponent) {
    Journal journal;
    // The floor's breaker runs first (it entered the world first) and destroys the box.
    Breaker& breaker = Floor().AddComponent<Breaker>();
    SceneObject& box = Box("Box", {0.0f, 0.6f, 0.0f});
    box.AddComponent<EventJournal>(&journal);
    Handle<SceneObject> boxHandle(box);
    Steps(20);
    EXPECT_EQ(breaker.calls, 1);
    EXPECT_FALSE(boxHandle);
    EXPECT_TRUE(journal.empty());

    // A listener destroyed (deferred) in the frame gets nothing from the steps after it.
    SceneObject& other = Box("Other", {3.0f, 0.6f, 0.0f});
    other.AddComponent<EventJournal>(&journal);
    runtime.Destroy(other);
    Steps(20);
    EXPECT_TRUE(journal.empty());

    // Components destroyed while their world goes with the runtime get nothing either.
    Box("Last", {-3.0f, 0.6f, 0.0f}).AddComponent<EventJournal>(&journal);
    Steps(1);
}

}  // namespace
}  // namespace gs
