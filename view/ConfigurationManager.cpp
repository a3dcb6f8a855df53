#include "view/ConfigurationManager.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Handle<ConfigurationManager> ConfigurationManager::instance;

ConfigurationManager::ConfigurationManager() {
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        pawnResources.push_back({BoardAssets::PAWN_GRAPHICS + std::to_string(model)});
}

void ConfigurationManager::Awake() {
    instance = this;
    Log::Info("ConfigurationManager: templates registry started");
}

ConfigurationManager* ConfigurationManager::Instance() {
    if (!instance)
        if (SceneRuntime* runtime = SceneRuntime::Current())
            instance = runtime->FindComponent<ConfigurationManager>();
    return instance.Get();
}

}  // namespace gs
