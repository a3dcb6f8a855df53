/*
 * Sets up a turntable of robot models filmed into a texture, and animates it. Build makes the
 * floor and the switched-off camera, Start later fills the floor with models, and Enable switches
 * the camera. A turn changes the chosen index at once, while coroutines move the floor and widen
 * the view over the following frames. Handles guard those coroutines against objects that
 * disappear while they run.
 */
#include "ui/menu/MenuShowroom.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "model/UtilityMotion.h"
#include "platform/core/Log.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/BoardSceneConstruction.h"
#include "view/ConfigurationManager.h"
#include "view/PawnGraphics.h"

namespace gs {

namespace {

void SetLayer(SceneObject& object, int layer) {
    object.ForEachInTree([layer](SceneObject& node) { node.layer = layer; });
}

// "#rrggbb" of a packed colour (red in the lowest byte).
std::string Hex(uint32_t color) {
    static const char* digits = "0123456789abcdef";
    std::string text = "#";
    for (int channel = 0; channel < 3; ++channel) {
        // Takes the lowest byte first and leaves out the top one (alpha): 0xff8040 becomes
        // "#4080ff".
        const uint32_t value = (color >> (8 * channel)) & 255u;
        text += digits[value >> 4];
        text += digits[value & 15u];
    }
    return text;
}

}  // namespace

MenuShowroom& MenuShowroom::Build(SceneObject& object, int textureSize) {
    MenuShowroom& showroom = object.AddComponent<MenuShowroom>();
    SceneObject& floorObject = object.AddChild("Floor");
    showroom.floor = Handle<SceneObject>(floorObject);
    // The turning floor: a flat disc under the circle of models.
    SceneObject& disc = floorObject.AddChild("Disc");
    disc.SetLocalPosition({0.0f, -0.05f, 0.0f});
    disc.AddComponent<MeshFilter>(
        std::shared_ptr<Mesh>(MeshBuilder::Cylinder(centerDistance + 0.9f, 0.1f, 48)));
    auto material = std::make_shared<Material>(Shader::Standard(), "ShowroomFloor");
    material->SetColor({0.2f, 0.21f, 0.24f, 1.0f});
    disc.AddComponent<MeshRenderer>(material);

    // The camera in front of the model chosen, a little above it, looking down at it.
    SceneObject& cameraObject = object.AddChild("ShowroomCamera");
    // This is x = -3.7. The chosen model stands at x = -2, so the camera is 1.7 in front of it.
    cameraObject.SetLocalPosition({-centerDistance - 1.7f, 0.95f, 0.0f});
    cameraObject.SetLocalEulerAngles({20.0f, 90.0f, 0.0f});
    CameraComponent& camera = cameraObject.AddComponent<CameraComponent>();
    showroom.texture = std::make_shared<RenderTexture>(textureSize, textureSize);
    camera.camera.targetTexture = showroom.texture;
    // A mask with only bit 9 set, so objects appear in the texture only once they are on that
    // layer; Start puts them there.
    camera.camera.cullingMask = 1u << layer;
    camera.camera.fieldOfView = restingFov;
    camera.camera.nearClipPlane = 0.1f;
    camera.camera.farClipPlane = 30.0f;
    camera.camera.backgroundColor = {0.16f, 0.17f, 0.2f, 1.0f};
    camera.depth = -10.0f;
    camera.SetEnabled(false);
    showroom.catwalkCamera = Handle<CameraComponent>(camera);
    return showroom;
}

void MenuShowroom::Awake() {
    // Angle zero belongs to index 0: it leaves the first model in front of the camera.
    if (SceneObject* turning = floor.Get()) turning->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void MenuShowroom::Start() {
    SceneObject* floorObject = floor.Get();
    // The second test keeps a repeated start from adding another set of models.
    if (!floorObject || !pawns.empty()) return;
    const ConfigurationManager* templates = ConfigurationManager::Instance();
    const int count = templates ? static_cast<int>(templates->pawnResources.size()) : 0;
    for (int i = 0; i < count; ++i) {
        const float a = 360.0f / float(count) * float(i);
        SceneObject& stand = floorObject->AddChild("Stand" + std::to_string(i));
        // The half turn puts model 0 at (-2, 0, 0), in front of the camera. With four models,
        // model 1 has a = 90 and stands at (0, 0, -2) with yaw -90; a floor turn of +90 brings it
        // to (-2, 0, 0) with yaw 0, just as model 0 stood.
        const float radians = glm::radians(a + 180.0f);
        stand.SetLocalPosition(
            {centerDistance * std::cos(radians), 0.0f, centerDistance * std::sin(radians)});
        stand.SetLocalEulerAngles({0.0f, -a, 0.0f});
        SceneObject* model = BoardSceneConstruction::ConditionalInstantiate(
            templates->pawnResources[size_t(i)].pawnGraphics, &stand);
        if (!model) continue;
        model->SetLocalPosition({0.0f, 0.0f, 0.0f});
        model->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        if (PawnGraphics* graphics = model->GetComponent<PawnGraphics>())
            pawns.push_back(Handle<PawnGraphics>(*graphics));
    }
    // Must follow the loop so that the new models get the layer too; otherwise the showroom camera
    // would not draw them.
    SetLayer(Object(), layer);
}

void MenuShowroom::Enable(bool on) {
    if (CameraComponent* camera = catwalkCamera.Get()) camera->SetEnabled(on);
}

void MenuShowroom::RotateRight() {
    Turn(1);
}

void MenuShowroom::RotateLeft() {
    Turn(-1);
}

void MenuShowroom::Turn(int step) {
    const int count = GetNumberOfPawns();
    // Without models the modulo and the division below would divide by zero. While inactive the
    // index stays put as well, so it keeps matching the floor.
    if (count == 0 || !IsActiveAndEnabled()) return;
    // Adding count before the second modulo handles negative results: with four models, stepping
    // back from 0 gives (-1 + 4) % 4 = 3.
    index = ((index + step) % count + count) % count;
    StartRoutine(TurnFloor(float(step) * 360.0f / float(count)));
}

// Turns may overlap, because each one rotates the floor by small increments rather than towards a
// fixed angle. Two quick presses with four models add up to 180 degrees, in line with the index
// having moved by two.
Routine MenuShowroom::TurnFloor(float degrees) {
    ++turnsRunning;
    // Two zooms running together would both add to the field of view, so the earlier one is
    // stopped first.
    zoomRoutine.Stop();
    zoomRoutine = StartRoutine(ChangeFov(turningFov));
    Handle<SceneObject> turning = floor;
    Utility::Mover turn = [turning](float delta) {
        if (SceneObject* object = turning.Get()) object->Rotate({0.0f, delta, 0.0f});
    };
    Routine slide = Utility::WaitForSMove(degrees, turnTime, std::move(turn));
    co_await std::move(slide);
    // Only the last turn still running restores the resting view; a turn that ends earlier leaves
    // it wide for the others.
    if (--turnsRunning == 0) {
        zoomRoutine.Stop();
        zoomRoutine = StartRoutine(ChangeFov(restingFov));
    }
}

Routine MenuShowroom::ChangeFov(float target) {
    CameraComponent* camera = catwalkCamera.Get();
    if (!camera) co_return;
    // Measured from the present view, so a zoom that replaces an unfinished one still ends on
    // target: from 75 to 60 it moves by -15. At 0.2 seconds it takes half the time of a turn.
    const float distance = target - camera->camera.fieldOfView;
    Handle<CameraComponent> handle(*camera);
    Utility::Mover zoom = [handle](float delta) {
        if (CameraComponent* c = handle.Get()) c->camera.fieldOfView += delta;
    };
    Routine slide = Utility::WaitForSMove(distance, 0.2f, std::move(zoom));
    co_await std::move(slide);
}

// Reaches only models that Start has already made; the colour is not kept for later ones.
void MenuShowroom::SetPawnColor(uint32_t color) {
    for (const Handle<PawnGraphics>& pawn : pawns)
        if (PawnGraphics* graphics = pawn.Get()) graphics->SetColor(color);
}

void MenuShowroom::TakeSelfie(int portraitIndex, int modelIndex, uint32_t color) {
    // The record keeps the full packed colour, while the log line shows it without alpha.
    selfies.push_back({portraitIndex, modelIndex, color});
    Log::Info("MainMenu: portrait " + std::to_string(portraitIndex) + " of robot model " +
              std::to_string(modelIndex) + " in colour " + Hex(color));
}

}  // namespace gs
