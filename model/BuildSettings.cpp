/*
 * Reads the setting from the component that woke last, and searches the scenes on each call while
 * none is published or the published one is gone.
 */
#include "model/BuildSettings.h"

#include "platform/scene/SceneRuntime.h"

namespace gs {

Handle<BuildSettings> BuildSettings::instance;

void BuildSettings::Awake() {
    instance = Handle<BuildSettings>(this);
}

bool BuildSettings::CreateFakeSpots() {
    if (BuildSettings* published = instance.Get()) return published->createFakeSpots;
    SceneRuntime* runtime = SceneRuntime::Current();
    BuildSettings* found = runtime ? runtime->FindComponent<BuildSettings>(true) : nullptr;
    return found && found->createFakeSpots;
}

}  // namespace gs
