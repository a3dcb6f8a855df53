#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/CameraComponent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace gs {

class RenderTexture;
class SceneRenderer;

// A camera that renders one layer into one of its render textures when asked,
// and never on its own (the robot portraits). The camera is the first one
// among the object and its children, found and disabled when it wakes.
class RenderTextureCamera : public CopyableComponent<RenderTextureCamera> {
public:
    Handle<CameraComponent> actionCamera;
    // The textures the camera renders into, by index.
    std::vector<std::shared_ptr<RenderTexture>> renderTextures;

    RenderTextureCamera() = default;
    // A copy takes the textures; its camera is found when it wakes.
    RenderTextureCamera(const RenderTextureCamera& other);
    ~RenderTextureCamera() override;

    // Renders only the layer called `layerName` (every layer for an empty
    // name) into texture `index` (none for a negative or unknown index).
    void Setup(std::string_view layerName, int index);
    // Renders once, now; false without a camera or a target.
    bool Render();

protected:
    void Awake() override;

private:
    std::shared_ptr<SceneRenderer> renderer;
};

}  // namespace gs
