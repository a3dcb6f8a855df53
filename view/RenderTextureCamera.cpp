/*
 * Draws a chosen layer into a texture on request. Awake must have found the camera before Setup
 * can give it a mask and a target, and Render then draws with what Setup left there.
 */
#include "view/RenderTextureCamera.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/ShortAnimation.h"

namespace gs {

// The camera and the renderer are left empty, so the copy finds its own camera and builds its own
// renderer.
RenderTextureCamera::RenderTextureCamera(const RenderTextureCamera& other)
    : CopyableComponent<RenderTextureCamera>(other), renderTextures(other.renderTextures) {}

RenderTextureCamera::~RenderTextureCamera() = default;

void RenderTextureCamera::Awake() {
    CameraComponent* camera = Object().GetComponent<CameraComponent>();
    if (!camera) camera = Object().GetComponentInChildren<CameraComponent>(true);
    actionCamera = camera;
    // Disabling the component keeps it from drawing by itself; Render passes it to the renderer
    // explicitly.
    if (camera) camera->SetEnabled(false);
}

void RenderTextureCamera::Setup(std::string_view layerName, int index) {
    CameraComponent* camera = actionCamera.Get();
    if (!camera) return;
    BoardLayers::Name();
    if (layerName.empty()) {
        camera->camera.cullingMask = LayerMask::EVERYTHING;
    } else {
        const int layer = LayerMask::NameToLayer(layerName);
        if (layer < 0) Log::Warning("RenderTextureCamera: no layer " + std::string(layerName));
        // The mask has one bit per layer, so layer 5 gives 1 << 5 = 32. An unknown name gives 0,
        // which selects no layer rather than all of them.
        camera->camera.cullingMask = layer < 0 ? 0u : 1u << layer;
    }
    // A bad index clears the previous target, which makes Render return false.
    camera->camera.targetTexture =
        index >= 0 && index < int(renderTextures.size()) ? renderTextures[size_t(index)] : nullptr;
}

bool RenderTextureCamera::Render() {
    CameraComponent* camera = actionCamera.Get();
    if (!camera || !camera->camera.targetTexture) return false;
    // The renderer is built on the first request that has a target and kept for later ones.
    if (!renderer) renderer = std::make_shared<SceneRenderer>(Runtime());
    renderer->presentAfterFrame = false;
    return renderer->RenderCamera(*camera);
}

}  // namespace gs
