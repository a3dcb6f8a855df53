/*
 * Runs small scenes through the physics world and checks the poses that come out against values
 * worked out by hand. Most tests build objects through the shared fixture, where one frame is one
 * physics step, run a fixed number of steps, then compare positions, rotations or velocities
 * within a tolerance. The determinism test instead builds its own clock and runtime per run, so
 * that two runs share no state and can be compared exactly. The last test replaces the scene and
 * checks that its physics world goes too.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"
#include "tests/physics/PhysicsFixture.h"

namespace gs {
namespace {

using test::ExpectNear;
using test::PhysicsFixture;

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, PosesFollowTheEngineConvention) {
    // Without gravity the floating bodies below keep their height, so only the spin or push given
    // to them can change their pose.
    World().SetGravity(glm::vec3(0.0f));
    // A long box turned a quarter turn clockwise (seen from above) lies along world Z.
    SceneObject& beam = runtime.CreateObject("Beam");
    beam.SetPosition({0.0f, 0.0f, 5.0f});
    beam.SetEulerAngles({0.0f, 90.0f, 0.0f});
    beam.AddComponent<BoxCollider>().size = glm::vec3(2.0f, 1.0f, 0.5f);
    // No step has run yet, so the query must already see the new pose. The turned beam reaches 1
    // unit along Z, putting its near face at 5 - 1 = 4; unturned it would be at 4.75.
    std::optional<RaycastHit> hit = Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-4f);
    ExpectNear(hit->normal, {0.0f, 0.0f, -1.0f}, 1e-4f, "normal towards the ray's start");

    // A body left alone keeps its pose exactly as the scene gave it.
    SceneObject& box = Box("Box", {1.0f, 2.0f, 3.0f});
    box.SetEulerAngles({10.0f, 20.0f, 30.0f});
    const glm::vec3 position = box.Position();
    const glm::quat rotation = box.Rotation();
    Steps(10);
    ExpectNear(box.Position(), position, 1e-5f, "position");
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(box.Rotation(), rotation)), 1.0f - 1e-6f);

    // Turning about +Y is clockwise from above: forward (+Z) swings towards +X.
    SceneObject& spinner = Box("Spinner", {5.0f, 0.0f, 0.0f});
    RigidBody& spin = *spinner.GetComponent<RigidBody>();
    spin.SetAngularVelocity({0.0f, 1.0f, 0.0f});
    Steps(5);
    EXPECT_GT(spinner.Forward().x, 0.05f);
    EXPECT_GT(spinner.EulerAngles().y, 1.0f);
    // The upper bound catches a turn the wrong way that is reported as an angle just below 360.
    EXPECT_LT(spinner.EulerAngles().y, 180.0f);

    // A push along +X above the centre of mass tips the top towards +X.
    SceneObject& tipper = Box("Tipper", {-5.0f, 0.0f, 0.0f});
    RigidBody& tip = *tipper.GetComponent<RigidBody>();
    tip.AddForceAtPosition({1.0f, 0.0f, 0.0f}, tipper.Position() + glm::vec3(0.0f, 0.5f, 0.0f),
                           ForceMode::IMPULSE);
    Steps(5);
    EXPECT_GT(tipper.Up().x, 0.05f);
    // An impulse of 1 on a mass of 1 gives a speed of about 1, wherever on the body it is applied.
    EXPECT_GT(tip.Velocity().x, 0.5f);

    // Gravity pulls along -Y.
    World().SetGravity({0.0f, -9.81f, 0.0f});
    SceneObject& dropped = Box("Dropped", {0.0f, 20.0f, 0.0f});
    Steps(50);
    // The 50 steps count as one second, so the drop is about 4.9. The tolerance leaves room for
    // the error of integrating in steps.
    EXPECT_NEAR(dropped.Position().y, 20.0f - 0.5f * 9.81f, 0.15f);
}

TEST_F(PhysicsWorldTest, EveryColliderKindComesToRestOnTheFloor) {
    Floor();
    auto cube = std::make_shared<CollisionMesh>();
    // The bits of the corner number pick the signs of x, y and z: corner 5 (binary 101) gives
    // (0.3, -0.2, 0.3). No indices are filled in; the convex case supplies points alone.
    for (int corner = 0; corner < 8; ++corner)
        cube->positions.push_back(
            {corner & 1 ? 0.3f : -0.3f, corner & 2 ? 0.2f : -0.2f, corner & 4 ? 0.3f : -0.3f});
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> shape;
        // Height of the object's origin at rest, not of the shape's centre, so it can be negative.
        float restingHeight;
    };
    const std::vector<Case> cases = {
        {"box",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>().size = {0.4f, 0.6f, 0.4f};
         },
         0.3f},
        {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 0.25f; }, 0.25f},
        {"capsule lying along x",
         [](SceneObject& o) {
             CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
             capsule.radius = 0.2f;
             capsule.height = 1.0f;
             // Lying down, the capsule rests on its radius of 0.2; standing up, its origin would
             // be at 0.5.
             capsule.direction = 0;
         },
         0.2f},
        {"convex mesh", [&](SceneObject& o) { o.AddComponent<MeshCollider>().mesh = cube; }, 0.2f},
        {"scaled box",
         [](SceneObject& o) {
             // The scale applies to the collider as well: 0.5 * 0.5 = 0.25 high, so the origin
             // rests at half of that, 0.125.
             o.SetLocalScale({2.0f, 0.5f, 2.0f});
             o.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
         },
         0.125f},
        {"off-centre box",
         [](SceneObject& o) {
             BoxCollider& box = o.AddComponent<BoxCollider>();
             box.size = glm::vec3(0.5f);
             // The box's underside is 1 - 0.25 = 0.75 above the origin, so the origin ends up that
             // far below the floor's top.
             box.center = {0.0f, 1.0f, 0.0f};
         },
         -0.75f},
    };
    // Six objects 3 apart run from x = -8 to 7, which keeps them clear of each other and on the
    // floor, whose edges are at -10 and 10.
    float x = -8.0f;
    std::vector<SceneObject*> objects;
    for (const Case& c : cases) {
        SceneObject& object = runtime.CreateObject(c.name);
        object.SetPosition({x, 2.0f, 0.0f});
        x += 3.0f;
        c.shape(object);
        object.AddComponent<RigidBody>();
        objects.push_back(&object);
    }
    Steps(150);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(objects[i]->Position().y, cases[i].restingHeight, 0.02f);
        EXPECT_LT(glm::length(objects[i]->GetComponent<RigidBody>()->Velocity()), 0.05f);
    }
}

TEST_F(PhysicsWorldTest, AStaticTriangleMeshHoldsUpABody) {
    SceneObject& ground = runtime.CreateObject("Ground");
    auto quad = std::make_shared<CollisionMesh>();
    quad->positions = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Both triangles are wound so that the cross product of their edges points up. Their shared
    // diagonal passes under the box's centre.
    quad->indices = {0, 1, 2, 0, 2, 3};
    ground.AddComponent<MeshCollider>().mesh = quad;
    SceneObject& box = Box("Box", {0.0f, 1.0f, 0.0f});
    Steps(100);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, CollidersBelowABodyMoveWithItAndStandAloneWithoutIt) {
    Floor();
    // A body with a collider on a child added after it.
    SceneObject& cart = runtime.CreateObject("Cart");
    cart.SetPosition({0.0f, 2.0f, 0.0f});
    RigidBody& body = cart.AddComponent<RigidBody>();
    SceneObject& wheel = cart.AddChild("Wheel");
    wheel.SetLocalPosition({0.0f, -0.25f, 0.0f});
    Collider& part = wheel.AddComponent<SphereCollider>();
    static_cast<SphereCollider&>(part).radius = 0.25f;
    EXPECT_EQ(part.AttachedRigidBody(), &body);
    // The child's collider joins the cart's body instead of making its own, and the static floor
    // is not counted.
    EXPECT_EQ(World().BodyCount(), 1);
    Steps(100);
    // It rests on the child's ball: the object is one radius and the offset above the floor.
    EXPECT_NEAR(cart.Position().y, 0.5f, 0.02f);

    // Without its body the collider stands where it is and stops what falls on it.
    runtime.DestroyImmediate(body);
    EXPECT_EQ(part.AttachedRigidBody(), nullptr);
    SceneObject& box = Box("Box", {0.0f, 2.0f, 0.0f}, glm::vec3(0.2f));
    Steps(100);
    // The ball's top is at 0.5 and the small box is 0.1 from centre to underside, hence 0.6.
    EXPECT_NEAR(box.Position().y, 0.6f, 0.03f);
    EXPECT_NEAR(cart.Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, AnObjectMovedByTheGameIsPutThereAtRest) {
    Floor();
    SceneObject& box = Box("Box", {0.0f, 3.0f, 0.0f});
    Steps(10);
    // The box must really be falling here, or the checks below could not show that its speed was
    // dropped.
    ASSERT_LT(box.GetComponent<RigidBody>()->Velocity().y, -1.0f);
    // As a saved game puts the props back: what a belt asked of it before no longer holds.
    box.GetComponent<RigidBody>()->MovePosition({-4.0f, 0.5f, 0.0f});
    box.SetPositionAndRotation({4.0f, 0.5f, 1.0f}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    Steps(1);
    ExpectNear(box.Position(), {4.0f, 0.5f, 1.0f}, 0.01f);
    Steps(60);
    ExpectNear(box.Position(), {4.0f, 0.5f, 1.0f}, 0.01f);
    EXPECT_GT(std::abs(glm::dot(box.Rotation(), glm::angleAxis(0.3f, glm::vec3(0, 1, 0)))), 0.9999f);

    // Deactivated, the body leaves the world; back, it starts again where the object is.
    box.SetActive(false);
    // The count drops at once, with no step in between.
    EXPECT_EQ(World().BodyCount(), 0);
    box.SetPosition({4.0f, 2.0f, 1.0f});
    box.SetActive(true);
    Steps(60);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.01f);
}

// The poses of a tumbling pile, bit for bit, after `steps` steps of a fresh world.
std::vector<float> PileAfter(int steps) {
    ManualClock clock(Clock::fixedDeltaTime);
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    runtime.RegisterScene("Play", [](Scene&) {});
    runtime.LoadScene("Play");
    SceneObject& floor = runtime.CreateObject("Floor");
    floor.SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = glm::vec3(20.0f, 1.0f, 20.0f);
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        SceneObject& box = runtime.CreateObject("Box" + std::to_string(i));
        // The uneven offsets and angles make the stack topple, giving many contacts whose order of
        // solving could affect the result.
        box.SetPosition({0.1f * (i % 3), 0.6f + 0.55f * i, 0.07f * (i % 4)});
        box.SetEulerAngles({5.0f * i, 17.0f * i, 3.0f * i});
        box.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
        box.AddComponent<RigidBody>().mass = 1.0f + 0.1f * i;
        boxes.push_back(&box);
    }
    runtime.Run(steps);
    std::vector<float> poses;
    for (SceneObject* box : boxes) {
        const glm::vec3 p = box->Position();
        const glm::quat q = box->Rotation();
        // Seven floats per box, in creation order, so two runs line up element by element.
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST(PhysicsDeterminism, TheSameSceneSteppedTwiceGivesTheSamePoses) {
    const std::vector<float> first = PileAfter(120);
    const std::vector<float> second = PileAfter(120);
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats, which would treat 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // And the pile did move.
    EXPECT_NE(first, PileAfter(0));
}

TEST_F(PhysicsWorldTest, TheWorldGoesWithItsScene) {
    Box("Box", {0.0f, 1.0f, 0.0f});
    // The handle can be tested after the world is destroyed, where a plain pointer would dangle.
    Handle<PhysicsWorld> world(PhysicsWorld::Find(PlayScene()));
    ASSERT_TRUE(world);
    EXPECT_EQ(world->BodyCount(), 1);
    runtime.RegisterScene("Next", [](Scene&) {});
    runtime.LoadScene("Next");
    EXPECT_FALSE(world);
    EXPECT_EQ(PhysicsWorld::Find(*runtime.FindScene("Next")), nullptr);
    // Frames must still run once the old world is gone and the new scene has none.
    Steps(3);
}

}  // namespace
}  // namespace gs
