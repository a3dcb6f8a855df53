/*
 * Keeps a component's enabled flag and reaches the runtime and its routine scheduler through the
 * object it is attached to.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Component::Component() : life(std::make_shared<Lifetime>()) {}

// The copy gets its own lifetime flag: with a shared one, destroying either component would empty
// the handles to both.
Component::Component(const Component& other) : life(std::make_shared<Lifetime>()), enabled(other.enabled) {}

Component::~Component() {
    life->alive = false;
}

SceneRuntime& Component::Runtime() const {
    return object->Runtime();
}

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // Without an object there is no runtime to tell, so just the flag changes.
    if (!object || destroyed) return;
    if (on)
        object->Runtime().Activate(*this);
    else
        object->Runtime().Deactivate(*this);
}

bool Component::IsActiveAndEnabled() const {
    return object && enabled && !destroyed && object->ActiveInHierarchy();
}

void Component::StopAllRoutines() {
    if (RoutineScheduler* scheduler = Scheduler()) scheduler->StopOwnedBy(this);
}

RoutineScheduler* Component::Scheduler() const {
    return object ? &object->Runtime().routines : nullptr;
}

void Component::LogRoutineRefused() const {
    Log::Warning("Routine: not started, the component on " +
                 (object ? object->Name() : std::string("nothing")) + " is not active");
}

}  // namespace gs
