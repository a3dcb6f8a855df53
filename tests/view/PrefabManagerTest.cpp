/*
 * Checks how the registry of templates is found and how markers and weapon shots are made from the
 * templates it names. The static calls go through a cached registry, which the first test clears
 * to force a new search. The other tests use a full board scene and change a template or a
 * registry field before making an object from it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "model/Weapons.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"
#include "tests/view/BoardViewFixture.h"
#include "view/BoardTemplates.h"
#include "view/Graphics.h"
#include "view/Marker.h"
#include "view/PrefabManager.h"

namespace gs {
namespace {

// A turn about the vertical axis.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(PrefabManager, InstanceFindsTheSceneRegistryBeforeItWakesAndKeepsIt) {
    ManualClock clock(0.1);
    ScopedClock scoped(clock);
    SceneRuntime runtime;
    SceneObject& registries = runtime.CreateObject("Registries");
    // Switched off before the registry is added, so that it is not awake when the search runs.
    registries.SetActive(false);
    PrefabManager& registry = registries.AddComponent<PrefabManager>();
    PrefabManager::instance.Reset();
    EXPECT_EQ(PrefabManager::Instance(), nullptr) << "an inactive registry is not found";
    registries.SetActive(true);
    // Cleared again, as waking may have filled the cache; Instance has to find the registry itself
    // and store it.
    PrefabManager::instance.Reset();
    EXPECT_EQ(PrefabManager::Instance(), &registry);
    EXPECT_EQ(PrefabManager::instance.Get(), &registry);
    // The fields name the templates their names say, the cards' and weapons' fields included.
    EXPECT_EQ(*registry.gui.symbols.Find("ForwardTextPrefab"), "ForwardTextPrefab");
    EXPECT_EQ(*registry.effects.Find("Laser1"), "Laser1");
    EXPECT_EQ(registry.effects.Find("Laser9"), nullptr);
}

TEST(PrefabManager, MarkersStandAtTheParentPlusTheOffsetTurnedAsAskedOrAsTheirTemplate) {
    test::BoardViewScene scene;
    SceneObject* canvas = scene.runtime.Instantiate("markerCanvas");
    ASSERT_NE(canvas, nullptr);
    // Away from the origin, so a marker that ignored its parent's position would show.
    canvas->SetPosition({2.0f, 0.01f, 3.0f});
    scene.runtime.FindTemplate("gearLeftPrefab")->SetLocalRotation(Yaw(30.0f));

    Marker* still =
        PrefabManager::InstantiateMarker("homeMarkerPrefab", *canvas, glm::vec3(0.0f), Yaw(90.0f));
    ASSERT_NE(still, nullptr);
    EXPECT_LT(glm::length(still->WorldPosition() - canvas->Position()), 1e-5f);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(still->Heading(), Yaw(90.0f))), 1.0f, 1e-5f);

    // The all-zero quaternion is no rotation and asks for the template's own. The offset gives (2
    // + 1, 0.01, 3 - 0.5) = (3, 0.01, 2.5).
    Marker* moved = PrefabManager::InstantiateMarker("gearLeftPrefab", *canvas, {1.0f, 0.0f, -0.5f},
                                                     glm::quat(0, 0, 0, 0));
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(glm::length(moved->WorldPosition() - glm::vec3(3.0f, 0.01f, 2.5f)), 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(moved->Heading(), Yaw(30.0f))), 1.0f, 1e-5f) << "the template's own turn";

    EXPECT_EQ(PrefabManager::InstantiateMarker("noSuchMarker", *canvas, glm::vec3(0.0f), Yaw(0.0f)), nullptr);
    EXPECT_EQ(PrefabManager::InstantiateMarker("Laser1", *canvas, glm::vec3(0.0f), Yaw(0.0f)), nullptr)
        << "a template without a marker";
}

TEST(PrefabManager, ShotsAreTheTemplatesTheEffectsFieldsName) {
    test::BoardViewScene scene;
    // A registry naming another template for the single laser.
    SceneRuntime& runtime = scene.runtime;
    const SceneObject* laser = runtime.FindTemplate("Laser1");
    ASSERT_NE(laser, nullptr);
    // A renamed copy, so the shot's name tells which template it came from.
    SceneObject& otherShot = runtime.Instantiate(*laser);
    otherShot.SetName("redLaser");
    runtime.RegisterTemplate("redLaser", otherShot);
    PrefabManager::Instance()->effects.Laser1 = "redLaser";

    SceneObject& robot = runtime.CreateObject("robot");
    robot.AddComponent<Graphics>();
    // A child with this name serves as the muzzle; without one the list of shots would be empty.
    robot.AddChild("ShotForwardStartLocation");
    const auto shots = robot.GetComponent<Graphics>()->Shoot(Weapon_Laser());
    ASSERT_TRUE(shots.has_value());
    ASSERT_EQ(shots->size(), 1u);
    EXPECT_EQ(shots->front()->Object().Name(), "redLaser");
}

}  // namespace
}  // namespace gs
