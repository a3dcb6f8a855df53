#include "view/ConfigurationManager.h"

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Handle<ConfigurationManager> ConfigurationManager::instance;

ConfigurationManager::ConfigurationManager() {
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        pawnResources.push_back({BoardAssets::PAWN_GRAPHICS + std::to_string(model)});
    // Their GPU side is made when a camera first renders into them.
    for (int portrait = 0; portrait < PORTRAIT_COUNT; ++portrait) {
        renderTextures.push_back(std::make_shared<RenderTexture>(PORTRAIT_SIZE, PORTRAIT_SIZE));
        renderTextures.back()->name = "Portrait" + std::to_string(portrait);
    }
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
