#include "view/PrefabManager.h"

#include "assets/BoardAssets.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Handle<PrefabManager> PrefabManager::instance;

PrefabManager::PrefabManager() {
    materials.beltRubber1 = BoardAssets::BeltRubber(1);
    materials.beltRubber2 = BoardAssets::BeltRubber(2);
}

void PrefabManager::Awake() {
    instance = this;
}

PrefabManager* PrefabManager::Instance() {
    if (!instance)
        if (SceneRuntime* runtime = SceneRuntime::Current())
            instance = runtime->FindComponent<PrefabManager>();
    return instance.Get();
}

}  // namespace gs
