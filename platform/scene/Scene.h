#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gs {

class SceneObject;
class SceneRuntime;

// Something that lives and dies with one scene, such as its physics world. The
// scene destroys its services after its objects; the runtime calls FixedStep
// after every FixedUpdate phase while the scene runs.
class SceneService {
public:
    virtual ~SceneService() = default;
    // Runs once per fixed step, after the components' FixedUpdate.
    virtual void FixedStep() {}
};

// One loaded scene: a named list of root objects. A scene made by a builder is
// staged (not running) until it is activated; the objects of a staged scene are
// not active in the hierarchy and their components have not woken.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    SceneRuntime& Runtime() const { return *runtime; }
    // True once the scene runs (its active objects get updates).
    bool IsRunning() const { return running; }

    // Creates a new root object at the end of the roots.
    SceneObject& CreateObject(std::string objectName);
    int RootCount() const { return static_cast<int>(roots.size()); }
    SceneObject& Root(int index) const { return *roots[index]; }

    // The scene's service of type T, or null.
    template <class T>
    T* FindService() const {
        for (const auto& service : services)
            if (T* found = dynamic_cast<T*>(service.get())) return found;
        return nullptr;
    }
    // Adds a service owned by the scene.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& added = *service;
        services.push_back(std::move(service));
        return added;
    }

private:
    friend class SceneRuntime;
    friend class SceneObject;

    Scene(SceneRuntime& runtime, std::string name, bool running);

    SceneRuntime* runtime;
    std::string name;
    // Declared before the roots, so that the objects go first.
    std::vector<std::unique_ptr<SceneService>> services;
    std::vector<std::unique_ptr<SceneObject>> roots;
    bool running;
};

// How a scene load treats the scenes already loaded.
enum class LoadMode {
    SINGLE,    // replaces every loaded scene (persistent objects stay)
    ADDITIVE,  // adds the scene to the loaded ones
};

// An asynchronous scene load, polled once per frame by whoever started it. The
// frame loop builds the scene at the end of the frame in which the load was asked
// for (progress 0.9) and activates it then or, while activation is held back, at
// the end of the first frame after it is allowed (progress 1, done). Loads run one
// after the other in the order they were asked for.
class SceneLoad {
public:
    const std::string& SceneName() const { return sceneName; }
    LoadMode Mode() const { return mode; }
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    // True when the load ended without a scene (unknown name, failed builder).
    bool Failed() const { return failed; }

    bool AllowsActivation() const { return allowActivation; }
    // Holds back (false) or allows (true) the activation of the built scene.
    void SetAllowActivation(bool allow) { allowActivation = allow; }

private:
    friend class SceneRuntime;

    std::string sceneName;
    LoadMode mode = LoadMode::SINGLE;
    float progress = 0;
    bool done = false;
    bool failed = false;
    bool allowActivation = true;
    std::unique_ptr<Scene> staged;
};

}  // namespace gs
