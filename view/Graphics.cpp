/*
 * Places copies of a weapon's shot on the model that fires it. Shoot resolves the template first,
 * then picks the marker type and name by direction, lets Muzzles search the tree, and instantiates
 * one copy per muzzle. The caller gets the animations and has to start them.
 */
#include "view/Graphics.h"

#include <string>

#include "assets/BoardAssets.h"
#include "model/Equipment.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/PrefabManager.h"
#include "view/ShotStartLocation.h"

namespace gs {

namespace {

// Collects descendants by marker component or by name; an object matching both ways is still added
// once.
template <class Marker>
std::vector<SceneObject*> Muzzles(SceneObject& root, std::string_view markerName) {
    std::vector<SceneObject*> found;
    // The first object visited is taken to be the root and skipped, so a model is not its own
    // muzzle.
    bool isRoot = true;
    root.ForEachInTree([&](SceneObject& object) {
        if (isRoot) {
            isRoot = false;
            return;
        }
        if (object.GetComponent<Marker>() || object.Name() == markerName) found.push_back(&object);
    });
    return found;
}

}  // namespace

std::optional<std::vector<ShortAnimation*>> Graphics::Shoot(const Weapon& weapon) {
    SceneRuntime& runtime = Object().Runtime();
    // Weapons name their shot by the registry's effects field.
    const PrefabManager* registry = PrefabManager::Instance();
    // Without a registry, or without an entry in it, the weapon's own text serves as the template
    // name.
    const std::string* field = registry ? registry->effects.Find(weapon.GetShotPrefab()) : nullptr;
    const std::string shotName = field ? *field : std::string(weapon.GetShotPrefab());
    const SceneObject* shotTemplate = shotName.empty() ? nullptr : runtime.FindTemplate(shotName);
    if (!shotTemplate) {
        Log::Error("Graphics: no prefab");
        return std::nullopt;
    }
    std::vector<SceneObject*> muzzles;
    switch (weapon.direction) {
        case Weapon::Direction::BACK:
            muzzles = Muzzles<ShotBackStartLocation>(Object(), BoardAssets::SHOT_BACK);
            break;
        case Weapon::Direction::FORWARD:
            muzzles = Muzzles<ShotForwardStartLocation>(Object(), BoardAssets::SHOT_FORWARD);
            break;
        default:
            Log::Error("Graphics: No shot locations found");
            return std::nullopt;
    }
    // From here on a failure shortens the list instead of returning nullopt.
    std::vector<ShortAnimation*> shots;
    if (muzzles.empty()) {
        Log::Error("Graphics: no shot start locations in " + Object().Name());
        return shots;
    }
    for (SceneObject* muzzle : muzzles) {
        SceneObject& copy = runtime.Instantiate(*shotTemplate, muzzle);
        if (ShortAnimation* shot = copy.GetComponent<ShortAnimation>()) {
            shots.push_back(shot);
        } else {
            Log::Error("Graphics: shot template " + shotName + " has no animation");
            // With no animation to remove it later, the copy would stay under the muzzle.
            runtime.Destroy(copy);
        }
    }
    return shots;
}

}  // namespace gs
