#include "view/ConfigurationManager.h"

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneRuntime.h"

namespace gs {

Handle<ConfigurationManager> ConfigurationManager::instance;

ConfigurationManager::ConfigurationManager() {
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        pawnResources.push_back({BoardAssets::PAWN_GRAPHICS + std::to_string(model)});
    renderTextures = Portraits();
}

const std::vector<std::shared_ptr<RenderTexture>>& ConfigurationManager::Portraits() {
    // The portraits outlive the scene: the main menu draws them and the game's
    // scenes show them. Their GPU side is made when a camera first renders into them.
    static const std::vector<std::shared_ptr<RenderTexture>> portraits = [] {
        std::vector<std::shared_ptr<RenderTexture>> made;
        for (int portrait = 0; portrait < PORTRAIT_COUNT; ++portrait) {
            made.push_back(std::make_shared<RenderTexture>(PORTRAIT_SIZE, PORTRAIT_SIZE));
            made.back()->name = "Portrait" + std::to_string(portrait);
        }
        return made;
    }();
    return portraits;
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
