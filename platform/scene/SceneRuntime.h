#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace gs {

// Fills a newly loaded scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

// The world of one run: the loaded scenes and the persistent objects that
// survive scene loads, the templates, the routines and the frame loop that
// drives them all. Main thread only. The most recently created runtime is the
// current one, which static helpers use; a test creates its own.
//
// One frame (Step): the clock begins the frame; the input hook; pending Starts;
// the fixed steps of 0.02 s of game time that have come due (FixedUpdate, then
// the scenes' services, such as physics);
// pending Starts; Update; the routines; LateUpdate; the rendering hook; the
// destroys asked for during the frame; scene loads; delivery of queued log lines.
// Components are visited in hierarchy order: persistent objects first, then the
// loaded scenes in load order, each tree depth first.
class SceneRuntime {
public:
    SceneRuntime();
    SceneRuntime(const SceneRuntime&) = delete;
    SceneRuntime& operator=(const SceneRuntime&) = delete;
    // Destroys every object (OnDisable and OnDestroy run) and stops every routine.
    ~SceneRuntime();

    // The current runtime, or null when there is none.
    static SceneRuntime* Current();

    // Objects.

    // Creates an active object under `parent`, or as a root of the scene being
    // built or else of the active scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame; a second call does nothing.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys at once (the memory is released once no frame phase is running).
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);
    // Moves the root of `object`'s tree to the persistent objects, which survive scene loads.
    void KeepAcrossLoads(SceneObject& object);

    // Templates: object trees kept out of every scene (never active, never woken)
    // and copied deep on demand.

    // Creates an empty template root registered under `name`.
    SceneObject& CreateTemplate(std::string name);
    // Takes the tree of `root` out of its scene and registers it under `name`
    // (a template of the same name is replaced).
    void RegisterTemplate(std::string name, SceneObject& root);
    SceneObject* FindTemplate(std::string_view name) const;
    // Copies `original` with its components and children under `parent` (or as a
    // root, see CreateObject); the copies wake when the copy is active.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // The same, placed at a world pose.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, const glm::vec3& position,
                             const glm::quat& rotation);
    // Copies the template called `name`; null (logged) when there is none.
    SceneObject* Instantiate(std::string_view templateName, SceneObject* parent = nullptr);
    // Copies the object of `component` and returns the copy of that component
    // (null when it could not be copied).
    template <class T>
    requires std::is_base_of_v<Component, T> T* Instantiate(const T& component,
                                                            SceneObject* parent = nullptr);

    // Scenes.

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Builds and activates a scene at once; false (logged) for an unknown name.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::SINGLE);
    // Starts an asynchronous load; an unknown name gives a load that is done and failed.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::SINGLE);
    // The scene that receives new root objects.
    Scene* ActiveScene() const { return activeScene; }
    // Makes the loaded scene `name` active; false when no loaded scene has that name.
    bool SetActiveScene(std::string_view name);
    // A loaded scene by name, or null.
    Scene* FindScene(std::string_view name) const;
    int LoadedSceneCount() const { return static_cast<int>(loadedScenes.size()); }
    Scene& LoadedScene(int index) const { return *loadedScenes[index]; }
    // The scene that holds the persistent objects.
    Scene& PersistentScene() const { return *persistentScene; }

    // Finding objects across the persistent objects and the loaded scenes.

    // The first object active in the hierarchy called `name`, or null.
    SceneObject* FindObject(std::string_view name) const;
    // Every object active in the hierarchy whose tag is `tag`.
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    // Calls `visit` for every object in hierarchy order.
    void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = false) const;

    // The frame loop.

    // Runs one frame.
    void Step();
    // Runs `frames` frames.
    void Run(int frames);
    // Called at the start of every frame, to read input.
    std::function<void()> inputHook;
    // Called after LateUpdate, to draw the frame.
    std::function<void()> renderHook;
    // Frames run so far.
    int64_t FrameCount() const { return frame; }
    RoutineScheduler& Routines() { return routines; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    // Lifecycle.
    void OnAttached(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void RefreshTree(SceneObject& root);
    void RunPendingStarts();
    void RunPhase(void (Component::*method)());
    // The fixed steps of the running scenes' services.
    void RunFixedServices();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void ProcessDestroys();
    void FlushGraveyard();
    static void CollectRunning(const Scene& scene, std::vector<Component*>& out);
    static void CollectRunning(const SceneObject& object, std::vector<Component*>& out);
    // Marks the order or the set of running components as changed.
    void TreeChanged() { ++treeVersion; }

    // Scenes and templates.
    Scene& RootSceneForNewObjects();
    std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, CloneMap& map);
    SceneObject& InstantiateMapped(const SceneObject& original, SceneObject* parent, CloneMap& map,
                                   const glm::vec3* position, const glm::quat* rotation);
    std::unique_ptr<Scene> BuildScene(const std::string& name);
    void ActivateScene(std::unique_ptr<Scene> scene, LoadMode mode);
    void UnloadScene(Scene& scene);
    void ProcessSceneLoads();

    RoutineScheduler routines;
    SceneRuntime* previous = nullptr;
    int64_t frame = 0;
    double fixedTime = 0;
    // Depth of running frame phases; memory of destroyed things is kept until it is 0.
    int phaseDepth = 0;

    std::unique_ptr<Scene> persistentScene;
    std::vector<std::unique_ptr<Scene>> loadedScenes;
    Scene* activeScene = nullptr;
    Scene* buildTarget = nullptr;
    std::unique_ptr<Scene> templateScene;
    std::map<std::string, SceneObject*, std::less<>> templates;
    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads;

    std::vector<Handle<Component>> startQueue;
    std::vector<Handle<SceneObject>> objectDestroys;
    std::vector<Handle<Component>> componentDestroys;
    std::vector<std::unique_ptr<SceneObject>> objectGraveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<Component*> phaseList;
    uint64_t treeVersion = 0;
    uint64_t phaseListVersion = ~uint64_t{0};
};

template <class T>
requires std::is_base_of_v<Component, T> T* SceneRuntime::Instantiate(const T& component,
                                                                      SceneObject* parent) {
    CloneMap map;
    InstantiateMapped(component.Object(), parent, map, nullptr, nullptr);
    return dynamic_cast<T*>(map.Find(static_cast<const Component*>(&component)));
}

template <class T>
T* SceneRuntime::FindComponent(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](SceneObject& object) {
            if (!found) found = object.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> SceneRuntime::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    ForEachObject(
        [&](SceneObject& object) {
            for (T* match : object.GetComponents<T>()) found.push_back(match);
        },
        includeInactive);
    return found;
}

}  // namespace gs
