/*
 * Creates a scene's root objects and ties them to the scene and its runtime.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Scene::Scene(SceneRuntime& runtime, std::string name, bool running)
    : runtime(&runtime), name(std::move(name)), running(running) {}

// Defined here because destroying the roots needs the complete SceneObject type, which the header
// only declares.
Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string objectName) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*runtime, std::move(objectName)));
    SceneObject& created = *object;
    created.scene = this;
    roots.push_back(std::move(object));
    runtime->RefreshTree(created);
    return created;
}

}  // namespace gs
