#pragma once

#include <memory>
#include <string>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class CloneMap;
class SceneObject;
class SceneRuntime;

// A piece of behaviour or data attached to a scene object. The runtime calls the
// lifecycle methods: Awake once when the object is first active in the hierarchy
// (deferred while it is inactive), OnEnable and OnDisable whenever the component
// becomes or stops being active and enabled, Start once before its first Update,
// Update and LateUpdate once per frame, FixedUpdate once per fixed step, and
// OnDestroy when it is destroyed after having woken. Routines it starts belong to
// it and stop when it is disabled or destroyed.
//
// Components that templates copy override Clone (CopyableComponent does it with
// the copy constructor); the copy constructor copies the settings of a component,
// never its place in the scene or its running state.
class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    // The object this component is attached to.
    SceneObject& Object() const { return *object; }
    // The runtime of that object.
    SceneRuntime& Runtime() const;

    // Whether the component wants to run (it runs only while its object is active, too).
    bool Enabled() const { return enabled; }
    // Enables or disables the component (OnEnable or OnDisable follow when that changes its state).
    void SetEnabled(bool on);
    // True while enabled, attached to an object active in the hierarchy and not destroyed.
    bool IsActiveAndEnabled() const;
    // True once destroyed (its handles then read empty).
    bool IsDestroyed() const { return destroyed; }

    // Starts `routine` owned by this component and runs it to its first wait. A
    // component that is not active and enabled starts nothing (logged as a warning).
    template <class T>
    RoutineHandle StartRoutine(BasicRoutine<T> routine);
    // Stops one routine of this component (or any routine; owner is not checked).
    void StopRoutine(const RoutineHandle& routine) { routine.Stop(); }
    // Stops every routine this component started.
    void StopAllRoutines();

    // A copy of this component for a copied object, or null when it cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Called on a copy once its whole tree is copied: point handles into the
    // original tree at the matching copies.
    virtual void RemapReferences(const CloneMap&) {}

    // The flag that handles to this component read.
    const std::shared_ptr<Lifetime>& LifetimeToken() const { return life; }

protected:
    Component();
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class SceneRuntime;
    friend class RoutineScheduler;

    RoutineScheduler* Scheduler() const;
    void LogRoutineRefused() const;

    SceneObject* object = nullptr;
    std::shared_ptr<Lifetime> life;
    bool enabled = true;
    // Lifecycle state kept by the runtime.
    bool awoken = false;
    bool live = false;  // between OnEnable and OnDisable
    bool started = false;
    bool startQueued = false;
    bool destroyPending = false;
    bool destroyed = false;
    int ownedRoutines = 0;
};

// Gives a component class the Clone that copies it with its copy constructor:
// `class Marker : public CopyableComponent<Marker> { ... };` or, below another
// component class, `CopyableComponent<PawnGraphics, Graphics>`.
template <class Derived, class Base = Component>
class CopyableComponent : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace gs

#include "platform/scene/RoutineScheduler.h"

namespace gs {

template <class T>
RoutineHandle Component::StartRoutine(BasicRoutine<T> routine) {
    RoutineScheduler* scheduler = IsActiveAndEnabled() ? Scheduler() : nullptr;
    if (!scheduler) {
        LogRoutineRefused();
        return {};
    }
    return scheduler->Start(std::move(routine), this);
}

}  // namespace gs
