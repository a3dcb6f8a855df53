/*
 * Drives scene objects and their components through their life, frame by frame. Step sets the
 * order: input, queued Starts, fixed steps, Update, routines, LateUpdate, rendering, then queued
 * destroys, scene loads and the release of memory. Instantiation, scene activation and moves
 * between scenes go through RefreshTree, which settles active flags and then runs callbacks.
 * Destruction has two stages: DestroyNow runs the callbacks and hands the memory to a graveyard,
 * and FlushGraveyard frees it once phaseDepth is back at zero.
 */
#include "platform/scene/SceneRuntime.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace gs {

namespace {

// Each runtime remembers the one it displaced and puts it back in its destructor, so nested
// runtimes should go in reverse order of creation.
SceneRuntime* currentRuntime = nullptr;

// Keeps the memory of things destroyed during a frame phase until the phase ends,
// so that the phase's list of components never points at released memory.
class PhaseScope {
public:
    // A count and not a flag, because scopes nest: an Update that creates an object enters
    // RefreshTree, whose scope ends while the outer phase still needs its memory.
    explicit PhaseScope(int& depth) : depth(depth) { ++depth; }
    ~PhaseScope() { --depth; }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    int& depth;
};

// Lists parents before their children. The raw pointers hold only while the caller keeps the
// tree's memory, by a PhaseScope or by owning the tree.
void CollectTree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i) CollectTree(object.Child(i), out);
}

}  // namespace

SceneRuntime::SceneRuntime() : previous(currentRuntime) {
    currentRuntime = this;
    persistentScene.reset(new Scene(*this, "Persistent", true));
    // The template scene is created not running, so the objects in it stay inactive and their
    // components are not woken.
    templateScene.reset(new Scene(*this, "Templates", false));
    loadedScenes.emplace_back(new Scene(*this, "Startup", true));
    activeScene = loadedScenes.back().get();
    Log::SetMainThread();
}

SceneRuntime::~SceneRuntime() {
    routines.StopAll();
    {
        // Holds all released objects until every scene is unloaded, as callbacks of one scene may
        // still reach into another.
        PhaseScope scope(phaseDepth);
        for (auto& load : pendingLoads) {
            if (load->staged) UnloadScene(*load->staged);
            load->staged.reset();
            // Whoever still holds this load sees it finished and failed, instead of waiting for an
            // activation that cannot come.
            load->failed = true;
            load->done = true;
        }
        pendingLoads.clear();
        for (auto& scene : loadedScenes) UnloadScene(*scene);
        UnloadScene(*persistentScene);
        UnloadScene(*templateScene);
    }
    // OnDisable and OnDestroy callbacks may have started routines since the first stop.
    routines.StopAll();
    FlushGraveyard();
    loadedScenes.clear();
    if (currentRuntime == this) currentRuntime = previous;
}

SceneRuntime* SceneRuntime::Current() {
    return currentRuntime;
}

// ---- Objects ---------------------------------------------------------------

Scene& SceneRuntime::RootSceneForNewObjects() {
    // While a builder runs, new roots land in the scene being built, though it is not loaded yet.
    // The persistent scene is the last resort, for moments without an active scene, such as the
    // middle of a SINGLE load.
    if (buildTarget) return *buildTarget;
    if (activeScene) return *activeScene;
    return *persistentScene;
}

SceneObject& SceneRuntime::CreateObject(std::string name, SceneObject* parent) {
    // A parent that is already destroyed counts as none, so the new object becomes a root instead
    // of joining a dying tree.
    if (parent && !parent->destroyed) {
        auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
        SceneObject& created = *object;
        created.parent = parent;
        parent->children.push_back(std::move(object));
        RefreshTree(created);
        return created;
    }
    return RootSceneForNewObjects().CreateObject(std::move(name));
}

// Only queues the object, which keeps running until ProcessDestroys at the end of the frame. The
// pending flag makes a second request do nothing, and the queue holds a handle in case the object
// goes earlier by another way.
void SceneRuntime::Destroy(SceneObject& object) {
    if (object.destroyPending || object.destroyed) return;
    object.destroyPending = true;
    objectDestroys.emplace_back(&object);
}

void SceneRuntime::Destroy(Component& component) {
    if (component.destroyPending || component.destroyed) return;
    component.destroyPending = true;
    componentDestroys.emplace_back(&component);
}

// The callbacks have run when this returns, but within a phase the flush does nothing and the
// memory stays until a later one.
void SceneRuntime::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
    FlushGraveyard();
}

void SceneRuntime::DestroyImmediate(Component& component) {
    DestroyNow(component);
    FlushGraveyard();
}

void SceneRuntime::KeepAcrossLoads(SceneObject& object) {
    if (object.destroyed) return;
    // Only roots belong to a scene, so asking for a child keeps its whole tree.
    SceneObject& root = object.Root();
    Scene* from = root.scene;
    if (!from || from == persistentScene.get()) return;
    if (from == templateScene.get()) {
        Log::Warning("Scene: a template cannot be kept across loads: " + root.name);
        return;
    }
    auto it =
        std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& o) { return o.get() == &root; });
    std::unique_ptr<SceneObject> moved = std::move(*it);
    from->roots.erase(it);
    root.scene = persistentScene.get();
    // Another scene counts as another place.
    root.Moved();
    persistentScene->roots.push_back(std::move(moved));
    TreeChanged();
    // Between two running scenes no flag changes and no callback runs. A tree taken from a scene
    // still being built wakes here, because the persistent scene already runs.
    RefreshTree(root);
}

// ---- Lifecycle ---------------------------------------------------------------

void SceneRuntime::OnAttached(Component& component) {
    PhaseScope scope(phaseDepth);
    Activate(component);
}

// Carries out whatever steps are still due: Awake once in a component's life, OnEnable each time
// it turns live, and a queued Start if it has not had one. Each flag is set before its callback,
// so a nested call from inside that callback does not repeat the step.
void SceneRuntime::Activate(Component& component) {
    if (component.destroyed || !component.object->activeInHierarchy) return;
    if (!component.awoken) {
        component.awoken = true;
        component.Awake();
        // Awake may destroy the component or switch its object off; OnEnable must not follow then.
        if (component.destroyed || !component.object->activeInHierarchy) return;
    }
    if (component.enabled && !component.live) {
        component.live = true;
        TreeChanged();
        component.OnEnable();
        // A component switched off and on again before its Start still has its entry in the queue,
        // and startQueued prevents a second one.
        if (!component.started && !component.startQueued && !component.destroyed) {
            component.startQueued = true;
            startQueue.emplace_back(&component);
        }
    }
}

void SceneRuntime::Deactivate(Component& component) {
    if (!component.live) return;
    component.live = false;
    TreeChanged();
    // Routines stop before OnDisable, so that callback already finds the component's earlier
    // routines ended.
    routines.StopOwnedBy(&component);
    component.OnDisable();
}

void SceneRuntime::RefreshTree(SceneObject& root) {
    // First settle the flags of the whole subtree, then run the callbacks in
    // hierarchy order, so that callbacks see the final state of their tree.
    std::vector<SceneObject*> changed;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        // Parents are popped before their children, so the parent's flag that IsActive reads is
        // already the new one.
        const bool active = SceneObject::IsActive(object);
        if (active != object->activeInHierarchy) {
            object->activeInHierarchy = active;
            changed.push_back(object);
        } else if (object != &root) {
            continue;  // this subtree keeps its state
        }
        // Pushed in reverse so that the first child is popped first: with children A and B the
        // order is root, A, everything under A, then B.
        for (auto it = object->children.rbegin(); it != object->children.rend(); ++it)
            stack.push_back(it->get());
    }
    if (changed.empty()) return;
    TreeChanged();
    // Callbacks may destroy what this loop still holds; keep the memory until later.
    PhaseScope scope(phaseDepth);
    // A callback may destroy objects further down the list; their handles then give null and are
    // skipped.
    std::vector<Handle<SceneObject>> order(changed.begin(), changed.end());
    for (const auto& handle : order) {
        SceneObject* object = handle.Get();
        if (!object) continue;
        std::vector<Handle<Component>> components;
        // Works on a copy, because a callback may add or remove components and so shift the
        // vector. One added meanwhile is activated by its own OnAttached.
        for (const auto& component : object->components) components.emplace_back(component.get());
        for (const auto& c : components) {
            Component* component = c.Get();
            if (!component || component->object != object) continue;
            // The flag is read anew for each component, since an earlier callback may have
            // switched the object back. The nested RefreshTree has then done the work, and the
            // call here finds nothing left to do.
            if (object->activeInHierarchy)
                Activate(*component);
            else
                Deactivate(*component);
        }
    }
}

void SceneRuntime::RunPendingStarts() {
    PhaseScope scope(phaseDepth);
    // Starts asked for while this runs (objects created in a Start) run in this pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* component = startQueue[i].Get();
        if (!component) continue;
        // The entry is used up even when the component is not live now. As started stays false,
        // Activate queues it again when it is next enabled.
        component->startQueued = false;
        if (component->live && !component->started) {
            component->started = true;
            // CollectRunning takes only started components, so the list must be rebuilt before
            // this one gets its first Update.
            TreeChanged();
            component->Start();
        }
    }
    startQueue.clear();
}

void SceneRuntime::RunPhase(void (Component::*method)()) {
    PhaseScope scope(phaseDepth);
    // The list of running components is rebuilt only after something changed;
    // it is not touched while the phase runs (changes show in the next phase).
    if (phaseListVersion != treeVersion) {
        phaseList.clear();
        CollectRunning(*persistentScene, phaseList);
        for (const auto& scene : loadedScenes) CollectRunning(*scene, phaseList);
        phaseListVersion = treeVersion;
    }
    for (size_t i = 0; i < phaseList.size(); ++i) {
        Component* component = phaseList[i];
        // An earlier callback in this pass may have disabled or destroyed this component. The
        // scope keeps its memory, so its flags can still be read.
        if (component->live && !component->destroyed) (component->*method)();
    }
}

void SceneRuntime::RunFixedServices() {
    PhaseScope scope(phaseDepth);
    auto run = [](Scene& scene) {
        if (!scene.running) return;
        // A service may add another while it runs: go by index.
        for (size_t i = 0; i < scene.services.size(); ++i) scene.services[i]->FixedStep();
    };
    run(*persistentScene);
    for (size_t i = 0; i < loadedScenes.size(); ++i) run(*loadedScenes[i]);
}

void SceneRuntime::CollectRunning(const Scene& scene, std::vector<Component*>& out) {
    for (const auto& root : scene.roots) CollectRunning(*root, out);
}

// Collects parents before children and siblings in order, which becomes the order of updates. An
// inactive object ends the descent, as nothing below it can be active.
void SceneRuntime::CollectRunning(const SceneObject& object, std::vector<Component*>& out) {
    if (!object.activeInHierarchy) return;
    for (const auto& component : object.components)
        if (component->live && component->started) out.push_back(component.get());
    for (const auto& child : object.children) CollectRunning(*child, out);
}

// Goes over a snapshot of the tree in separate passes: mark, disable, OnDestroy, then lifetime
// flags for the objects. A callback therefore still finds the rest of the tree in memory, and the
// components are disabled before the first OnDestroy runs.
void SceneRuntime::DestroyNow(SceneObject& object) {
    if (object.destroyed) return;
    PhaseScope scope(phaseDepth);
    std::vector<SceneObject*> tree;
    CollectTree(object, tree);
    // Marked up front, so a callback that destroys part of this tree returns at the first test,
    // and CreateObject no longer accepts these objects as parents.
    for (SceneObject* o : tree) o->destroyed = true;
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->components.size(); ++i) Deactivate(*o->components[i]);
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& component = *o->components[i];
            if (component.destroyed) continue;
            component.destroyed = true;
            // A component that never woke gets no OnDestroy, so cleanup code can count on Awake
            // having run.
            if (component.awoken) component.OnDestroy();
            // OnDestroy may have started routines after Deactivate stopped the earlier ones.
            routines.StopOwnedBy(&component);
            component.life->alive = false;
        }
    }
    for (SceneObject* o : tree) {
        o->activeInHierarchy = false;
        o->life->alive = false;
    }
    // Take the tree out of its owner; its memory goes once no phase runs.
    TreeChanged();
    // The parent and scene links lead to the owning list, so they are cleared only after the
    // object has been taken out of it.
    auto& owner = object.parent ? object.parent->children : object.scene->roots;
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& o) { return o.get() == &object; });
    if (it != owner.end()) {
        // Descendants stay in their parents' lists, so moving this one pointer takes the whole
        // tree along.
        objectGraveyard.push_back(std::move(*it));
        owner.erase(it);
    }
    object.parent = nullptr;
    object.scene = nullptr;
    object.Moved();
}

// The same order as for a tree, but for a single component; its object and the other components
// stay.
void SceneRuntime::DestroyNow(Component& component) {
    if (component.destroyed) return;
    PhaseScope scope(phaseDepth);
    Deactivate(component);
    component.destroyed = true;
    if (component.awoken) component.OnDestroy();
    routines.StopOwnedBy(&component);
    component.life->alive = false;
    auto& list = component.object->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void SceneRuntime::ProcessDestroys() {
    PhaseScope scope(phaseDepth);
    // OnDestroy may ask for more destroys; they go in this same pass.
    for (size_t i = 0; i < componentDestroys.size() || i < objectDestroys.size(); ++i) {
        // A target that went earlier, such as a component destroyed with its object, gives null
        // here and is passed over.
        if (i < componentDestroys.size())
            if (Component* component = componentDestroys[i].Get()) DestroyNow(*component);
        if (i < objectDestroys.size())
            if (SceneObject* object = objectDestroys[i].Get()) DestroyNow(*object);
    }
    componentDestroys.clear();
    objectDestroys.clear();
}

void SceneRuntime::FlushGraveyard() {
    if (phaseDepth > 0) return;
    // Releasing may run destructors that destroy more; loop until quiet.
    while (!objectGraveyard.empty() || !componentGraveyard.empty()) {
        // Moved into locals, so destructors can add to the emptied graveyards without changing a
        // vector that is being torn down. The locals are freed at the end of each round.
        auto objects = std::move(objectGraveyard);
        auto components = std::move(componentGraveyard);
        objectGraveyard.clear();
        componentGraveyard.clear();
    }
}

void SceneRuntime::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
    auto walk = [&](const Scene& scene) {
        for (size_t i = 0; i < scene.roots.size(); ++i) scene.roots[i]->ForEachInTree(visit, includeInactive);
    };
    // Templates and scenes staged for loading are not walked, so finds do not return their
    // objects.
    walk(*persistentScene);
    for (size_t i = 0; i < loadedScenes.size(); ++i) walk(*loadedScenes[i]);
}

// ---- Templates -----------------------------------------------------------------

SceneObject& SceneRuntime::CreateTemplate(std::string name) {
    // Passes a copy of the name, because the next line moves it away.
    SceneObject& root = templateScene->CreateObject(name);
    RegisterTemplate(std::move(name), root);
    return root;
}

void SceneRuntime::RegisterTemplate(std::string name, SceneObject& root) {
    if (root.destroyed) return;
    if (root.parent || root.scene != templateScene.get()) {
        std::vector<std::unique_ptr<SceneObject>>& from =
            root.parent ? root.parent->children : root.scene->roots;
        auto it = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == &root; });
        std::unique_ptr<SceneObject> moved = std::move(*it);
        from.erase(it);
        root.parent = nullptr;
        root.Moved();
        root.scene = templateScene.get();
        templateScene->roots.push_back(std::move(moved));
        // The template scene does not run, so this switches the tree off, and components that were
        // live get their OnDisable.
        RefreshTree(root);
    }
    auto it = templates.find(name);
    if (it != templates.end()) {
        // The replaced template goes at once. Instances made from it are separate copies and
        // remain.
        if (it->second != &root) DestroyImmediate(*it->second);
        it->second = &root;
    } else {
        templates.emplace(std::move(name), &root);
    }
}

SceneObject* SceneRuntime::FindTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() || it->second->destroyed ? nullptr : it->second;
}

// Builds a dormant copy: no scene, no active flag in the hierarchy and no callbacks yet. Each pair
// of original and copy goes into the map, for references to be redirected later.
std::unique_ptr<SceneObject> SceneRuntime::CloneTree(const SceneObject& original, CloneMap& map) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(*this, original.name));
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->activeSelf = original.activeSelf;
    copy->localPosition = original.localPosition;
    copy->localRotation = original.localRotation;
    copy->localScale = original.localScale;
    copy->Moved();
    map.Add(&original, copy.get());
    for (const auto& component : original.components) {
        if (component->destroyed) continue;
        std::unique_ptr<Component> clone = component->Clone();
        if (!clone) {
            Log::Error("Scene: a component of " + original.name + " cannot be copied (" +
                       typeid(*component).name() + ")");
            continue;
        }
        // Linked by hand and not through AttachComponent, which would call OnAttached while the
        // tree is still incomplete.
        clone->object = copy.get();
        map.Add(component.get(), clone.get());
        copy->components.push_back(std::move(clone));
    }
    for (const auto& child : original.children) {
        if (child->destroyed) continue;
        auto childCopy = CloneTree(*child, map);
        childCopy->parent = copy.get();
        copy->children.push_back(std::move(childCopy));
    }
    return copy;
}

SceneObject& SceneRuntime::InstantiateMapped(const SceneObject& original, SceneObject* parent, CloneMap& map,
                                             const glm::vec3* position, const glm::quat* rotation) {
    std::unique_ptr<SceneObject> copy = CloneTree(original, map);
    std::vector<SceneObject*> tree;
    CollectTree(*copy, tree);
    // Waits until the whole tree is copied, since a component may refer to an object that comes
    // later in it.
    for (SceneObject* object : tree)
        for (const auto& component : object->components) component->RemapReferences(map);
    SceneObject& result = *copy;
    if (parent && !parent->destroyed) {
        result.parent = parent;
        parent->children.push_back(std::move(copy));
    } else {
        Scene& scene = RootSceneForNewObjects();
        result.scene = &scene;
        scene.roots.push_back(std::move(copy));
    }
    // The world setters convert through the parent, so they come after linking; they come before
    // RefreshTree so that Awake sees the final pose.
    if (position) result.SetPosition(*position);
    if (rotation) result.SetRotation(*rotation);
    RefreshTree(result);
    return result;
}

SceneObject& SceneRuntime::Instantiate(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    return InstantiateMapped(original, parent, map, nullptr, nullptr);
}

SceneObject& SceneRuntime::Instantiate(const SceneObject& original, SceneObject* parent,
                                       const glm::vec3& position, const glm::quat& rotation) {
    CloneMap map;
    return InstantiateMapped(original, parent, map, &position, &rotation);
}

SceneObject* SceneRuntime::Instantiate(std::string_view templateName, SceneObject* parent) {
    SceneObject* original = FindTemplate(templateName);
    if (!original) {
        Log::Error("Scene: no template named " + std::string(templateName));
        return nullptr;
    }
    return &Instantiate(*original, parent);
}

// ---- Scenes ----------------------------------------------------------------------

void SceneRuntime::RegisterScene(std::string name, SceneBuilder builder) {
    builders.insert_or_assign(std::move(name), std::move(builder));
}

bool SceneRuntime::HasScene(std::string_view name) const {
    return builders.find(name) != builders.end();
}

// The scene is built not running, so its objects stay inactive and their components wait for
// ActivateScene to wake them. Exceptions from the builder end here and give null.
std::unique_ptr<Scene> SceneRuntime::BuildScene(const std::string& name) {
    auto it = builders.find(name);
    if (it == builders.end()) {
        Log::Error("Scene: no scene named " + name);
        return nullptr;
    }
    std::unique_ptr<Scene> scene(new Scene(*this, name, false));
    // A builder may itself build another scene; the outer target is put back afterwards.
    Scene* outer = buildTarget;
    buildTarget = scene.get();
    bool built = true;
    try {
        it->second(*scene);
    } catch (const std::exception& e) {
        Log::Error("Scene: building " + name + " failed: " + e.what());
        built = false;
    } catch (...) {
        Log::Error("Scene: building " + name + " failed");
        built = false;
    }
    buildTarget = outer;
    if (!built) {
        PhaseScope scope(phaseDepth);
        UnloadScene(*scene);
        return nullptr;
    }
    return scene;
}

// Takes the front anew each time, because DestroyNow removes it from the list and OnDestroy
// callbacks may add roots, which are then destroyed too.
void SceneRuntime::UnloadScene(Scene& scene) {
    while (!scene.roots.empty()) DestroyNow(*scene.roots.front());
}

void SceneRuntime::ActivateScene(std::unique_ptr<Scene> scene, LoadMode mode) {
    PhaseScope scope(phaseDepth);
    if (mode == LoadMode::SINGLE) {
        // Objects made by OnDestroy callbacks meanwhile go to a scene being unloaded, and with it.
        for (auto& old : loadedScenes) UnloadScene(*old);
        // Cleared before the scenes are freed, as it points at one of them. The incoming scene
        // then becomes the active one; an additive load leaves an existing active scene in place.
        activeScene = nullptr;
        loadedScenes.clear();
    }
    Scene& added = *scene;
    loadedScenes.push_back(std::move(scene));
    if (!activeScene) activeScene = &added;
    // Must be set before RefreshTree, since IsActive asks a root's scene whether it runs.
    added.running = true;
    // Waking one root may destroy or move others, so the list is copied as handles.
    std::vector<Handle<SceneObject>> roots;
    for (const auto& root : added.roots) roots.emplace_back(root.get());
    for (const auto& root : roots)
        if (SceneObject* object = root.Get()) RefreshTree(*object);
}

// Builds first and unloads afterwards, so an unknown name or a failing builder leaves the loaded
// scenes as they were.
bool SceneRuntime::LoadScene(std::string_view name, LoadMode mode) {
    std::unique_ptr<Scene> scene = BuildScene(std::string(name));
    if (!scene) return false;
    ActivateScene(std::move(scene), mode);
    FlushGraveyard();
    return true;
}

// Only queues the load; building and activation happen at the end of a Step. An unknown name
// returns a load that is already done, so callers need to look at failed as well.
std::shared_ptr<SceneLoad> SceneRuntime::LoadSceneAsync(std::string_view name, LoadMode mode) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = std::string(name);
    load->mode = mode;
    if (!HasScene(name)) {
        Log::Error("Scene: no scene named " + load->sceneName);
        load->failed = true;
        load->done = true;
        return load;
    }
    pendingLoads.push_back(load);
    return load;
}

void SceneRuntime::ProcessSceneLoads() {
    while (!pendingLoads.empty()) {
        std::shared_ptr<SceneLoad> load = pendingLoads.front();
        if (!load->staged) {
            load->staged = BuildScene(load->sceneName);
            if (!load->staged) {
                load->failed = true;
                load->done = true;
                pendingLoads.erase(pendingLoads.begin());
                continue;
            }
            // Built but not yet activated; the last tenth comes with activation.
            load->progress = 0.9f;
        }
        // The staged scene is kept and not built again next frame. Loads behind it wait as well,
        // which keeps them in the order requested.
        if (!load->allowActivation) break;
        // Taken off the list before activation, as callbacks of the new scene may request further
        // loads. The local pointer keeps this one alive.
        pendingLoads.erase(pendingLoads.begin());
        ActivateScene(std::move(load->staged), load->mode);
        load->progress = 1;
        load->done = true;
    }
}

bool SceneRuntime::SetActiveScene(std::string_view name) {
    Scene* scene = FindScene(name);
    if (!scene) {
        Log::Error("Scene: cannot make " + std::string(name) + " active, it is not loaded");
        return false;
    }
    activeScene = scene;
    return true;
}

Scene* SceneRuntime::FindScene(std::string_view name) const {
    for (const auto& scene : loadedScenes)
        if (scene->name == name) return scene.get();
    return nullptr;
}

SceneObject* SceneRuntime::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& object) {
        // The walk cannot stop early, so the first match is kept and later ones are ignored.
        if (!found && object.Name() == name) found = &object;
    });
    return found;
}

std::vector<SceneObject*> SceneRuntime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    ForEachObject([&](SceneObject& object) {
        if (object.tag == tag) found.push_back(&object);
    });
    return found;
}

// ---- Frame loop ---------------------------------------------------------------------

void SceneRuntime::Step() {
    Clock& clock = Clock::Current();
    clock.BeginFrame();
    ++frame;
    routines.BeginFrame(frame);
    if (inputHook) inputHook();

    // Objects made late in the last frame get their Start before their first FixedUpdate. The
    // second call below does the same for objects made in the fixed steps, ahead of Update.
    RunPendingStarts();
    const double now = clock.Time();
    constexpr double step = Clock::fixedDeltaTime;
    // Runs as many fixed steps as the game time has passed, and the rest carries over. If the step
    // were 0.02 with fixedTime at 0.10, a frame at 0.15 would run two, to 0.12 and 0.14. The small
    // margin keeps a step from slipping to the next frame through rounding.
    while (fixedTime + step <= now + 1e-6) {  // game time sums float steps
        fixedTime += step;
        RunPhase(&Component::FixedUpdate);
        RunFixedServices();
    }
    RunPendingStarts();
    RunPhase(&Component::Update);
    {
        // Routines do not go through RunPhase, so they need their own scope to keep things they
        // destroy in memory.
        PhaseScope scope(phaseDepth);
        routines.ResumeAll();
    }
    RunPhase(&Component::LateUpdate);
    if (renderHook) renderHook();
    // Comes after rendering, so an object whose Destroy was asked for in this frame is still there
    // for the render hook.
    ProcessDestroys();
    {
        PhaseScope scope(phaseDepth);
        ProcessSceneLoads();
    }
    // The scopes opened in this frame are closed by now, so the memory they held back can go.
    FlushGraveyard();
    Log::DeliverPending();
}

void SceneRuntime::Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

}  // namespace gs
