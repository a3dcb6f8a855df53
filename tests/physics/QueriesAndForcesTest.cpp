/*
 * Small scenes are built in code, then asked what rays, spheres and boxes meet, or pushed and
 * stepped to see how bodies move. The query tests never step the world, so their answers must come
 * from the objects as they were just placed. The force tests apply a push first, run Steps, and
 * only then read velocity or position. Expected numbers follow from the geometry: a box's near
 * face lies half its size before its centre, and a step lasts 0.02 s.
 */
#include <string>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"
#include "tests/physics/PhysicsFixture.h"

namespace gs {
namespace {

using test::ExpectNear;
using test::PhysicsFixture;

// A layer of the tests' own.
constexpr int PROPS = 8;

class QueriesTest : public PhysicsFixture {
protected:
    // A static box of `size` at `position` on `layer`.
    SceneObject& Block(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                       int layer = 0) {
        // No RigidBody is added, which is what keeps the block static. The extent is set on the
        // collider, so the object's own scale plays no part.
        SceneObject& block = runtime.CreateObject(name);
        block.SetPosition(position);
        block.layer = layer;
        block.AddComponent<BoxCollider>().size = size;
        return block;
    }

    // The order of the query's result is kept, so the comparisons below check the order of the
    // colliders as well as which were found.
    static std::vector<std::string> NamesOf(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* collider : colliders) names.push_back(collider->Object().Name());
        return names;
    }
};

TEST(LayerMaskTest, NamesMakeMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    // An unknown name gives -1, which is no usable shift count. GetMask therefore has to leave
    // "Nowhere" out, and the mask below is 256 + 4 = 260.
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    LayerMask::SetName(PROPS, "Props");
    EXPECT_EQ(LayerMask::GetMask({"Props", "Ignore Raycast", "Nowhere"}), (1u << 8) | (1u << 2));
    EXPECT_EQ(LayerMask::LayerToName(8), "Props");
    // Layers run from 0 to 31. Beyond them a name is empty and even the full mask contains
    // nothing; shifting a 32-bit value by 32 would be undefined in C++.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_FALSE(LayerMask::Contains(~0u, 32));
}

TEST_F(QueriesTest, ARayMeetsTheNearestColliderOnItsLayers) {
    // The blocks are created out of depth order, so the nearest hit can't simply be the first one
    // made. Their near faces are at 2 - 0.5 = 1.5 for Prop, 5 - 0.5 = 4.5 for Wall and 1 - 0.25 =
    // 0.75 for Zone.
    Block("Prop", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f), PROPS);
    Block("Wall", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    SceneObject& zone = Block("Zone", {0.0f, 0.0f, 1.0f}, glm::vec3(0.5f));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    const glm::vec3 origin(0.0f), ahead(0.0f, 0.0f, 1.0f);

    struct Case {
        const char* what;
        uint32_t mask;
        bool hitTriggers;
        const char* expected;
        float z;
    };
    // Each row takes away or adds one candidate: the trigger is passed over unless asked for, even
    // with a full mask, and an empty mask hits nothing even with triggers allowed.
    const std::vector<Case> cases = {
        {"everything", ~0u, false, "Prop", 1.5f},
        {"all but the props", ~(1u << PROPS), false, "Wall", 4.5f},
        {"triggers too", ~0u, true, "Zone", 0.75f},
        {"nothing", 0u, true, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<RaycastHit> hit =
            Physics::Raycast(origin, ahead, Physics::UNLIMITED, c.mask, c.hitTriggers);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        // A miss was expected here, and the optional must not be dereferenced.
        if (!hit) continue;
        EXPECT_EQ(hit->collider->Object().Name(), c.expected);
        EXPECT_NEAR(hit->point.z, c.z, 1e-4f);
        // Distance equals z because the ray starts at the origin and runs along +Z with unit
        // length.
        EXPECT_NEAR(hit->distance, c.z, 1e-4f);
    }
    // Too short, left out, or starting inside: the ray goes on to the next.
    EXPECT_FALSE(Physics::Raycast(origin, ahead, 1.0f, ~0u));
    // Prop is left out by object, not by layer, and the false argument leaves out the trigger, so
    // the ray gets as far as Wall.
    EXPECT_EQ(Physics::Raycast(origin, ahead, 100.0f, ~0u, false, runtime.FindObject("Prop"))
                  ->collider->Object()
                  .Name(),
              "Wall");
    // z = 2 is the centre of Prop, and a collider around the ray's start is not reported.
    EXPECT_EQ(Physics::Raycast({0.0f, 0.0f, 2.0f}, ahead, 100.0f, ~0u)->collider->Object().Name(), "Wall");
}

TEST_F(QueriesTest, ARayTellsTheBodyAndThePartItMet) {
    SceneObject& robot = runtime.CreateObject("Robot");
    robot.SetPosition({0.0f, 0.0f, 3.0f});
    // The body sits on the parent and the colliders on its children, so a hit has to name both:
    // the child's collider and the RigidBody above it.
    RigidBody& body = robot.AddComponent<RigidBody>();
    body.SetKinematic(true);
    SceneObject& low = robot.AddChild("Low");
    low.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
    SceneObject& high = robot.AddChild("High");
    // High ends up at y = 1, z = 3 + 0.5 = 3.5, with its near face at 3.25. A ray at y = 1 passes
    // over Low, which reaches only to y = 0.25.
    high.SetLocalPosition({0.0f, 1.0f, 0.5f});
    high.layer = PROPS;
    high.AddComponent<BoxCollider>().size = glm::vec3(0.5f);

    std::optional<RaycastHit> hit = Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), "High");
    EXPECT_EQ(hit->rigidBody, &body);
    EXPECT_NEAR(hit->point.z, 3.25f, 1e-4f);
    // The part's layer counts, not the body's.
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, ~(1u << PROPS)));
    // Moved by the game, the body is met where it now stands, before any step.
    robot.SetPosition({0.0f, 0.0f, 6.0f});
    // At y = 0 the ray meets Low, now centred at z = 6, so its face is at 5.75. A pose left over
    // from before the move would give 2.75.
    EXPECT_NEAR(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, ~0u)->point.z, 5.75f, 1e-4f);
}

TEST_F(QueriesTest, OverlapsFindTheTouchedCollidersOfTheirLayers) {
    // A sphere of radius 1.5 about the origin touches Near (x from 0.75), Wall (z from 1.25) and
    // Ball (x up to -0.7), but not Far, which starts at x = 3.75. Wall's centre lies right on the
    // sphere's surface, so it is the touching that counts.
    Block("Near", {1.0f, 0.0f, 0.0f}, glm::vec3(0.5f), PROPS);
    Block("Far", {4.0f, 0.0f, 0.0f}, glm::vec3(0.5f), PROPS);
    Block("Wall", {0.0f, 0.0f, 1.5f}, glm::vec3(0.5f));
    SceneObject& ball = runtime.CreateObject("Ball");
    ball.layer = PROPS;
    ball.SetPosition({-1.0f, 0.0f, 0.0f});
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    // With a RigidBody, Ball is a dynamic collider among static ones, and the queries must find
    // both kinds.
    ball.AddComponent<RigidBody>().useGravity = false;
    using Names = std::vector<std::string>;
    const uint32_t props = 1u << PROPS;
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(glm::vec3(0.0f), 1.5f, props)), (Names{"Near", "Ball"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(glm::vec3(0.0f), 1.5f, ~0u)), (Names{"Near", "Wall", "Ball"}));
    // An unturned box reaching 2 units each way, and the same box turned 45 degrees.
    EXPECT_EQ(NamesOf(Physics::OverlapBox({2.0f, 0.0f, 0.0f}, glm::vec3(2.0f), glm::quat(1, 0, 0, 0), props)),
              (Names{"Near", "Far"}));
    // This box spans z from -3 to -1 and stops short of Ball, whose surface reaches only to z =
    // -0.3.
    EXPECT_EQ(NamesOf(Physics::OverlapBox({0.0f, 0.0f, -2.0f}, glm::vec3(1.0f), glm::quat(1, 0, 0, 0), ~0u)),
              Names{});
    // Turned by 45 degrees, the half extents 1.2 and 0.5 reach (1.2 + 0.5) x 0.707, about 1.2,
    // along X. That spans roughly 1.3 to 3.7 and fits between Near, ending at 1.25, and Far,
    // starting at 3.75.
    EXPECT_EQ(NamesOf(Physics::OverlapBox({2.5f, 0.0f, 0.0f}, {1.2f, 0.5f, 0.5f},
                                          glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)), props)),
              Names{});
}

using ForcesTest = PhysicsFixture;

TEST_F(ForcesTest, ForcesAndImpulsesChangeTheVelocityByTheirModes) {
    World().SetGravity(glm::vec3(0.0f));
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // speed after one step from a push of 10
    };
    // The modes differ in two independent ways: whether the push is multiplied by the step time
    // and whether it is divided by the mass. With mass 2 the speeds are 0.1, 0.2, 5 and 10, so no
    // two modes can be confused.
    const std::vector<Case> cases = {
        {ForceMode::FORCE, 2.0f, 10.0f * 0.02f / 2.0f},
        {ForceMode::ACCELERATION, 2.0f, 10.0f * 0.02f},
        {ForceMode::IMPULSE, 2.0f, 10.0f / 2.0f},
        {ForceMode::VELOCITY_CHANGE, 2.0f, 10.0f},
    };
    // Earlier boxes are still moving along +X, so each new one gets a lane of its own, 2 units
    // further on, and can't be struck.
    float z = 0.0f;
    for (const Case& c : cases) {
        SceneObject& box = Box("Box", {0.0f, 0.0f, z}, glm::vec3(0.5f), c.mass);
        z += 2.0f;
        RigidBody& body = *box.GetComponent<RigidBody>();
        body.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-3f) << int(c.mode);
        // A force lasts one step; the body then keeps its speed.
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-3f) << int(c.mode);
    }
    // A kinematic body is not pushed.
    SceneObject& fixed = Box("Fixed", {0.0f, 5.0f, 0.0f});
    RigidBody& body = *fixed.GetComponent<RigidBody>();
    body.SetKinematic(true);
    body.AddForce({10.0f, 0.0f, 0.0f}, ForceMode::IMPULSE);
    Steps(2);
    // The comparison is exact because a kinematic body must not drift at all, neither from the
    // impulse nor over the two steps.
    EXPECT_EQ(fixed.Position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

TEST_F(ForcesTest, AnExplosionPushesAwayTheBodiesInItsRadiusOnly) {
    World().SetGravity(glm::vec3(0.0f));
    const glm::vec3 blast(0.0f);
    // Distance is measured to the body's centre: Near at 1 gets 10 x (1 - 1/5) = 8 and Mid at 3
    // gets 4. From the nearest surface, 0.9 away, Near would get 8.2. Outside, at 6, is beyond the
    // radius of 5 and must stay at exactly zero.
    SceneObject& near = Box("Near", {1.0f, 0.0f, 0.0f}, glm::vec3(0.2f));
    SceneObject& mid = Box("Mid", {0.0f, 0.0f, -3.0f}, glm::vec3(0.2f));
    SceneObject& outside = Box("Outside", {6.0f, 0.0f, 0.0f}, glm::vec3(0.2f));
    for (SceneObject* box : {&near, &mid, &outside})
        box->GetComponent<RigidBody>()->AddExplosionForce(10.0f, blast, 5.0f, 0.0f, ForceMode::IMPULSE);
    Steps(1);
    const glm::vec3 vNear = near.GetComponent<RigidBody>()->Velocity();
    const glm::vec3 vMid = mid.GetComponent<RigidBody>()->Velocity();
    // Away from the blast, weaker with distance: 10 x (1 - d / 5).
    ExpectNear(vNear, {8.0f, 0.0f, 0.0f}, 1e-3f, "near");
    ExpectNear(vMid, {0.0f, 0.0f, -4.0f}, 1e-3f, "mid");
    EXPECT_EQ(outside.GetComponent<RigidBody>()->Velocity(), glm::vec3(0.0f));

    // The upwards modifier lifts what it throws.
    SceneObject& lifted = Box("Lifted", {2.0f, 0.0f, 2.0f}, glm::vec3(0.2f));
    // The modifier of 3 acts as if the blast came from 3 units lower. From (2, -3, 0) to the box
    // at (2, 0, 2) the direction is (0, 3, 2), hence the ratio 3 / 2 = 1.5 checked below.
    lifted.GetComponent<RigidBody>()->AddExplosionForce(10.0f, {2.0f, 0.0f, 0.0f}, 5.0f, 3.0f,
                                                        ForceMode::IMPULSE);
    Steps(1);
    const glm::vec3 v = lifted.GetComponent<RigidBody>()->Velocity();
    EXPECT_GT(v.y, 0.0f);
    EXPECT_GT(v.z, 0.0f);
    EXPECT_NEAR(v.y / v.z, 1.5f, 1e-3f);
}

TEST_F(ForcesTest, AKinematicBodyCarriesAndPushesDynamicOnes) {
    Floor();
    // A turning plate carries a box lying on it round with it.
    SceneObject& plate = runtime.CreateObject("Plate");
    plate.SetPosition({0.0f, 0.05f, 0.0f});
    plate.AddComponent<BoxCollider>().size = {2.0f, 0.1f, 2.0f};
    RigidBody& turning = plate.AddComponent<RigidBody>();
    turning.SetKinematic(true);
    SceneObject& rider = Box("Rider", {0.5f, 0.35f, 0.0f}, glm::vec3(0.4f));
    // The rider starts 0.05 above the plate's top and needs these steps to land and settle, or it
    // would not be gripped when the turning begins.
    Steps(20);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f / 50.0f), glm::vec3(0, 1, 0));
    for (int step = 0; step < 50; ++step) {
        // Each target is built on the rotation reached so far, so every MoveRotation needs its own
        // step: 50 times 1.8 degrees make the quarter turn.
        turning.MoveRotation(turning.Rotation() * quarter);
        Steps(1);
    }
    EXPECT_NEAR(plate.EulerAngles().y, 90.0f, 0.01f);
    // A quarter turn clockwise from above takes +X to -Z.
    // (It slips a little as the plate starts.)
    EXPECT_NEAR(rider.Position().z, -0.5f, 0.15f);
    EXPECT_NEAR(rider.Position().x, 0.0f, 0.15f);

    // A kinematic body moved by the game shoves a box aside.
    SceneObject& pusher = runtime.CreateObject("Pusher");
    // z = 3 keeps the pusher and its box clear of the turning plate, whose corners reach about
    // 1.41 from its centre.
    pusher.SetPosition({-3.0f, 0.3f, 3.0f});
    pusher.AddComponent<BoxCollider>().size = glm::vec3(0.6f);
    pusher.AddComponent<RigidBody>().SetKinematic(true);
    SceneObject& box = Box("Box", {-1.5f, 0.2f, 3.0f}, glm::vec3(0.4f));
    Steps(20);
    for (int step = 0; step < 40; ++step) {
        // The pusher covers 40 x 0.05 = 2 units, from x = -3 to -1, so its front face ends at
        // -0.7. With a half width of 0.2 the box can't be left behind -0.5.
        pusher.Translate({0.05f, 0.0f, 0.0f});
        Steps(1);
    }
    EXPECT_GT(box.Position().x, -0.5f);
}

}  // namespace
}  // namespace gs
