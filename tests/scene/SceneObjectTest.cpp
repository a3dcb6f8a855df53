/*
 * Checks the scene graph: rotation conventions, world and local poses through parents, the stamp
 * that grows with pose changes, child order and component lookup. The rotation functions are tried
 * on plain vectors first; the other tests build small trees in a SceneFixture, change one object
 * and read the effect back through the hierarchy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/scene/SceneFixture.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// The tolerance is absolute and serves degrees as well as lengths. Near 359 neighbouring floats
// lie about 3e-5 apart, so 1e-4 leaves room for only a few rounding steps.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(Transforms, LeftHandedYUpWithClockwiseYawAndZxyEulerOrder) {
    const glm::vec3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    struct Case {
        glm::vec3 euler;
        glm::vec3 input;
        glm::vec3 expected;
        const char* meaning;
    };
    // The first four cases turn about one axis and fix the signs; the last two combine two axes
    // and fix the order. For {90, 90, 0}, yawing first would take right to -forward, and the pitch
    // would then lift it to up instead of leaving it at -forward.
    const std::vector<Case> cases = {
        {{0, 90, 0}, forward, right, "positive yaw turns forward to the right (clockwise from above)"},
        {{0, -90, 0}, forward, -right, "negative yaw turns left"},
        {{90, 0, 0}, forward, -up, "positive pitch tips forward down"},
        {{0, 0, 90}, right, up, "positive roll lifts the right side"},
        {{90, 90, 0}, right, -forward, "Z, then X, then Y: right stays under X, then yaws back"},
        {{90, 0, 90}, right, forward, "roll first: right becomes up, then the pitch tips up to forward"},
    };
    for (const Case& c : cases) ExpectNear(EulerRotation(c.euler) * c.input, c.expected, c.meaning);

    // A tile heading (x, z) turns a model by atan2(z, -x) degrees about Y: facing -x needs no turn.
    ExpectNear(EulerRotation({0, 90, 0}) * glm::vec3(-1, 0, 0), forward, "left turns to forward");
}

TEST(Transforms, EulerAnglesRoundTripIntoZeroTo360) {
    // Each X stays within 90 degrees of level. An orientation with X between 90 and 270 can also
    // be written with other angles, so it could come back as a different triple.
    const std::vector<glm::vec3> angles = {{0, 0, 0},     {10, 20, 30},   {350, 180, 5},
                                           {45, 270, 90}, {300, 10, 200}, {0, 359, 0}};
    for (const glm::vec3& a : angles) ExpectNear(EulerAngles(EulerRotation(a)), a, "round trip");
    ExpectNear(EulerAngles(EulerRotation({0, -90, 0})), {0, 270, 0}, "wrapped");
    // Straight down: only X and the sum of the turns about the vertical are defined.
    const glm::quat down = EulerRotation({90, 30, 0});
    // In this position different angles can describe the same rotation, so the check compares what
    // the rotation does to two axes, which together determine it.
    ExpectNear(EulerRotation(EulerAngles(down)) * glm::vec3(0, 0, 1), down * glm::vec3(0, 0, 1), "gimbal");
    ExpectNear(EulerRotation(EulerAngles(down)) * glm::vec3(1, 0, 0), down * glm::vec3(1, 0, 0), "gimbal");
}

TEST(Transforms, WorldPoseFollowsParentsIncludingNegativeScale) {
    test::SceneFixture f;
    SceneObject& parent = f.runtime.CreateObject("parent");
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    SceneObject& child = parent.AddChild("child");
    child.SetLocalPosition({0, 0, 1});
    // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
    // position adds 1 in x.
    ExpectNear(child.Position(), {3, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});

    child.SetPosition({1, 4, -2});
    ExpectNear(child.Position(), {1, 4, -2});
    // Backwards through the parent: less its position this is (0, 4, -2), the yaw undone gives (2,
    // 4, 0), and halving gives (1, 2, 0).
    ExpectNear(child.LocalPosition(), {1, 2, 0});
    child.SetEulerAngles({0, 180, 0});
    ExpectNear(child.LocalEulerAngles(), {0, 90, 0});
    ExpectNear(child.EulerAngles(), {0, 180, 0});

    // A mirrored parent flips its children's positions along the mirrored axis.
    SceneObject& mirror = f.runtime.CreateObject("mirror");
    mirror.SetLocalScale({-1, 1, 1});
    SceneObject& inside = mirror.AddChild("inside");
    inside.SetLocalPosition({1, 0, 2});
    ExpectNear(inside.Position(), {-1, 0, 2});
    ExpectNear(inside.LossyScale(), {-1, 1, 1});
    inside.SetPosition({3, 0, 0});
    // The mirror negates x, so a world x of 3 needs a local x of -3.
    ExpectNear(inside.LocalPosition(), {-3, 0, 0});
    ExpectNear(mirror.InverseTransformPoint(mirror.TransformPoint({5, 6, 7})), {5, 6, 7});

    // Reparenting keeps the world pose by default, or the local pose when asked.
    child.SetParent(&mirror);
    ExpectNear(child.Position(), {1, 4, -2});
    ExpectNear(child.EulerAngles(), {0, 180, 0});
    // A detached object stays in its own scene, whichever scene is active.
    f.runtime.RegisterScene("Other", [](Scene&) {});
    f.runtime.LoadScene("Other", LoadMode::ADDITIVE);
    f.runtime.SetActiveScene("Other");
    child.SetParent(nullptr, false);
    // Under the mirror the child's world x of 1 was stored as a local x of -1. Detaching with the
    // local pose kept turns that into the world position, so the child jumps to (-1, 4, -2).
    ExpectNear(child.Position(), child.LocalPosition());
    EXPECT_EQ(child.GetScene(), f.runtime.FindScene("Startup"));
}

TEST(Transforms, EveryChangeOfPoseParentOrSceneGrowsTheWorldStamp) {
    test::SceneFixture f;
    SceneObject& parent = f.runtime.CreateObject("parent");
    SceneObject& child = parent.AddChild("child");
    SceneObject& other = f.runtime.CreateObject("other");
    // The order matters: the child moves under other first, and only then does keeping other
    // across loads reach the child through its root.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"local position",
         [&] {
             child.SetLocalPosition({1, 0, 0});
         }},
        {"local rotation", [&] { child.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
        {"local Euler angles",
         [&] {
             child.SetLocalEulerAngles({0, 30, 0});
         }},
        {"local scale", [&] { child.SetLocalScale(glm::vec3(2.0f)); }},
        {"world position",
         [&] {
             child.SetPosition({0, 1, 0});
         }},
        {"world rotation", [&] { child.SetRotation(glm::angleAxis(0.2f, glm::vec3(1, 0, 0))); }},
        {"a parent's pose",
         [&] {
             // The child itself is not touched, but its world pose moves with the parent, so its
             // stamp has to grow as well.
             parent.Translate({0, 0, 1});
         }},
        {"the parent", [&] { child.SetParent(&other); }},
        {"a root's scene", [&] { f.runtime.KeepAcrossLoads(other); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = child.WorldPoseStamp();
        // Reading leaves it as it is.
        (void)child.Position();
        // Taken after a read, so that working out the world position on demand must not count as a
        // change.
        EXPECT_EQ(child.WorldPoseStamp(), before) << what;
        change();
        EXPECT_GT(child.WorldPoseStamp(), before) << what;
    }
}

TEST(Hierarchy, ChildrenKeepTheirOrderAndRefuseCycles) {
    test::SceneFixture f;
    test::LogCapture log;
    SceneObject& root = f.runtime.CreateObject("root");
    SceneObject& a = root.AddChild("a");
    SceneObject& b = root.AddChild("b");
    SceneObject& c = root.AddChild("c");
    c.SetSiblingIndex(0);
    // Moving c to index 0 shifts the others back and keeps their order: c, a, b.
    EXPECT_EQ(&root.Child(0), &c);
    EXPECT_EQ(&root.Child(2), &b);
    EXPECT_EQ(b.SiblingIndex(), 2);
    EXPECT_EQ(root.FindChild("a"), &a);

    root.SetParent(&a);  // a cycle
    // A refused move leaves the hierarchy as it was and is reported through the log.
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("Scene: cannot put root under a"));
    a.SetParent(&b);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(a.Parent(), &b);
    // a now sits two levels down, under b, so the test has to follow the whole chain of parents.
    EXPECT_TRUE(root.IsAncestorOf(a));
}

struct Marker : Component {
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
// Derived from Marker, so a search for Marker must find it too, while a search for Special passes
// over plain markers.
struct Special : Marker {
    using Marker::Marker;
};

TEST(Hierarchy, ComponentsAreFoundInHierarchyOrder) {
    test::SceneFixture f;
    SceneObject& root = f.runtime.CreateObject("root");
    SceneObject& a = root.AddChild("a");
    SceneObject& a1 = a.AddChild("a1");
    SceneObject& b = root.AddChild("b");
    SceneObject& hidden = root.AddChild("hidden");
    hidden.SetActive(false);
    a1.AddComponent<Marker>(2);
    b.AddComponent<Special>(3);
    hidden.AddComponent<Marker>(4);
    // Added after those of its descendants, yet expected first: results follow the tree and not
    // the time of adding.
    root.AddComponent<Marker>(1);
    a1.AddComponent<Special>(5);

    auto ids = [](const std::vector<Marker*>& list) {
        std::vector<int> out;
        for (Marker* m : list) out.push_back(m->id);
        return out;
    };
    // Depth first, and within one object in the order of adding: root has 1, a1 has 2 and then 5,
    // b has 3. The inactive object's 4 shows up only when inactive objects are asked for.
    EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 5, 3}));
    EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 5, 3, 4}));
    EXPECT_EQ(a.GetComponentInChildren<Marker>()->id, 2);
    // 5 comes before 3 because a1 lies under a, the sibling ahead of b, although b is closer to
    // the root.
    EXPECT_EQ(root.GetComponentInChildren<Special>()->id, 5);
    EXPECT_EQ(a1.GetComponent<Special>()->id, 5);
    // The search starts at the object itself, so a1 answers with its own first marker and not with
    // the root's.
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(a.GetComponentInParent<Marker>()->id, 1);
    // Inactive objects are left out even when the search starts at one of them.
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b.GetComponentInParent<Special>()->id, 3);
    EXPECT_EQ(f.runtime.FindComponent<Special>()->id, 5);
    EXPECT_EQ(ids(f.runtime.FindComponents<Marker>(true)), (std::vector<int>{1, 2, 5, 3, 4}));
}

}  // namespace
}  // namespace gs
