/*
 * Builds and runs a turntable of robot models: stands are spread evenly round a floor, and turning
 * it by 360 / n degrees brings the next one before the camera. Build assembles the objects and
 * fills the fields, then Awake places the stands. Turn starts a Rotate routine and a zoom, and
 * moves the selection at once; when the last running turn ends, the view narrows back. TakeSelfie
 * borrows the same floor and models for one render, then puts them back.
 */
#include "ui/PawnCatwalk.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "model/UtilityMotion.h"
#include "platform/core/Log.h"
#include "platform/render/LightComponent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "view/PawnGraphics.h"
#include "view/RenderTextureCamera.h"
#include "view/ShortAnimation.h"

namespace gs {

namespace {

// Where the selected model stands on the floor (model 0 at an unturned floor),
// and where the cameras look at it from: in front of its face, which points
// away from the floor's centre.
const glm::vec3 frontSpot{-PawnCatwalk::centerDistance, 0.0f, 0.0f};
// Both spots build on frontSpot, so it must stay defined above them. With centerDistance 2 it is
// (-2, 0, 0), which puts the camera at (-4.2, 1, 0).
const glm::vec3 cameraSpot = frontSpot + glm::vec3(-2.2f, 1.0f, 0.0f);
const glm::vec3 lookAt = frontSpot + glm::vec3(0.0f, 0.35f, 0.0f);

// Places a camera of the turntable, in the turntable's own frame.
void LookAt(SceneObject& eye, glm::vec3 from, glm::vec3 to) {
    eye.SetLocalPosition(from);
    // The two points must differ, or there is no direction to normalise. Yaw 0 looks along +z and
    // a downward look has a positive pitch: from cameraSpot to lookAt the step is (2.2, -0.65, 0),
    // so yaw is 90 and pitch about 16.5 degrees.
    const glm::vec3 d = glm::normalize(to - from);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = glm::degrees(-std::asin(d.y));
    eye.SetLocalEulerAngles({pitch, yaw, 0.0f});
}

void SetLayer(SceneObject& root, int layer) {
    root.ForEachInTree([layer](SceneObject& object) { object.layer = layer; });
}

}  // namespace

// actionCamera is left out because Awake finds the copy's own; the selection and the turn count
// start again at 0.
PawnCatwalk::PawnCatwalk(const PawnCatwalk& other)
    : CopyableComponent<PawnCatwalk>(other),
      pawns(other.pawns),
      floor(other.floor),
      catwalkCamera(other.catwalkCamera) {}

// Without this a cloned turntable would go on turning and painting the original's models.
void PawnCatwalk::RemapReferences(const CloneMap& map) {
    for (Handle<PawnGraphics>& pawn : pawns) map.Remap(pawn);
    map.Remap(floor);
    map.Remap(catwalkCamera);
}

PawnCatwalk& PawnCatwalk::Build(SceneRuntime& runtime, SceneObject* parent,
                                const std::vector<std::string>& modelTemplates,
                                std::vector<std::shared_ptr<RenderTexture>> portraits) {
    SceneObject& root = runtime.CreateObject("PawnCatwalk", parent);
    // Inactive while it is built, so that Awake, which reads pawns and floor, runs only after they
    // are filled in.
    root.SetActive(false);
    SceneObject& floor = root.AddChild("Floor");
    SceneObject& plate = floor.AddChild("Plate");
    plate.SetLocalPosition({0.0f, -0.05f, 0.0f});
    plate.AddComponent<MeshFilter>(std::shared_ptr<Mesh>(MeshBuilder::Cylinder(3.2f, 0.1f, 48)));
    auto material = std::make_shared<Material>(Shader::Standard(), "CatwalkFloor");
    material->SetColor({0.32f, 0.33f, 0.36f, 1.0f});
    plate.AddComponent<MeshRenderer>(material);

    std::vector<Handle<PawnGraphics>> models;
    for (const std::string& name : modelTemplates) {
        SceneObject& stand = floor.AddChild("Stand " + std::to_string(models.size()));
        SceneObject* model = runtime.Instantiate(name, &stand);
        PawnGraphics* graphics = model ? model->GetComponent<PawnGraphics>() : nullptr;
        if (!graphics) {
            Log::Warning("PawnCatwalk: no robot model " + name);
            continue;
        }
        model->SetLocalPosition(glm::vec3(0.0f));
        model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        models.emplace_back(graphics);
    }

    SceneObject& light = root.AddChild("Light");
    light.SetEulerAngles({40.0f, 70.0f, 0.0f});
    light.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;

    SceneObject& eye = root.AddChild("CatwalkCamera");
    LookAt(eye, cameraSpot, lookAt);
    CameraComponent& camera = eye.AddComponent<CameraComponent>();
    camera.camera.fieldOfView = restFieldOfView;
    camera.camera.backgroundColor = {0.11f, 0.12f, 0.14f, 1.0f};
    camera.SetEnabled(false);

    SceneObject& portrait = root.AddChild("PortraitCamera");
    LookAt(portrait, frontSpot + glm::vec3(-1.6f, 0.95f, 0.0f), frontSpot + glm::vec3(0.0f, 0.28f, 0.0f));
    CameraComponent& portraitCamera = portrait.AddComponent<CameraComponent>();
    portraitCamera.camera.fieldOfView = 40.0f;
    portraitCamera.camera.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
    portrait.AddComponent<RenderTextureCamera>().renderTextures = std::move(portraits);

    PawnCatwalk& catwalk = root.AddComponent<PawnCatwalk>();
    catwalk.pawns = std::move(models);
    catwalk.floor = &floor;
    catwalk.catwalkCamera = &camera;
    root.SetActive(true);
    return catwalk;
}

void PawnCatwalk::Awake() {
    const int n = int(pawns.size());
    for (int i = 0; i < n; ++i) {
        PawnGraphics* model = pawns[size_t(i)].Get();
        SceneObject* stand = model ? model->Object().Parent() : nullptr;
        if (!stand) continue;
        // With four models, model 1 gets a = 90 and stands at 270 degrees, (0, 0, -2), turned by
        // -90. Turning the floor by +90 carries it to (-2, 0, 0), where model 0 stood, and cancels
        // its own turn, so it faces the camera the same way.
        const float a = 360.0f / float(n) * float(i);
        const float radians = glm::radians(a + 180.0f);
        stand->SetLocalPosition(
            {centerDistance * std::cos(radians), 0.0f, centerDistance * std::sin(radians)});
        stand->SetLocalEulerAngles({0.0f, -a, 0.0f});
    }
    if (SceneObject* turning = floor.Get()) turning->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    actionCamera = Object().GetComponentInChildren<RenderTextureCamera>(true);
}

void PawnCatwalk::Enable(bool on) {
    if (CameraComponent* camera = catwalkCamera.Get()) camera->SetEnabled(on);
}

void PawnCatwalk::RotateRight() {
    Turn(1);
}

void PawnCatwalk::RotateLeft() {
    Turn(-1);
}

void PawnCatwalk::Turn(int direction) {
    const int n = GetNumberOfPawns();
    // An inactive turntable ignores the press: neither the floor nor the selection moves.
    if (n == 0 || !IsActiveAndEnabled()) return;
    StartRoutine(Rotate(float(direction) * 360.0f / float(n)));
    Zoom(turningFieldOfView);
    // The selection moves now, not when the floor arrives, so quick presses each count. Adding n
    // keeps it in 0 to n - 1: going left from 0 with four models gives (-1 + 4) % 4 = 3.
    selected = ((selected + direction) % n + n) % n;
}

Routine PawnCatwalk::Rotate(float degrees) {
    ++n_moveRoutines;
    // However the turn ends, it no longer counts; the last one to end widens the view back.
    struct Counted {
        Handle<PawnCatwalk> owner;
        ~Counted() {
            PawnCatwalk* catwalk = owner.Get();
            if (!catwalk || --catwalk->n_moveRoutines > 0) return;
            if (catwalk->IsActiveAndEnabled()) catwalk->Zoom(restFieldOfView);
        }
    } counted{Handle<PawnCatwalk>(this)};
    const Handle<SceneObject> turning = floor;
    // Adds each step to the current angle instead of setting one, so overlapping turns sum up: two
    // quick presses with four models end 180 degrees on.
    Utility::Mover mover = [turning](float step) {
        if (SceneObject* object = turning.Get())
            object->SetLocalEulerAngles(object->LocalEulerAngles() + glm::vec3(0, step, 0));
    };
    Routine turn = Utility::WaitForSMove(degrees, turnTime, std::move(mover));
    co_await std::move(turn);
}

void PawnCatwalk::Zoom(float fieldOfView) {
    // Two zooms at once would both add their steps to the same field of view, so the old one stops
    // first.
    zoomRoutine.Stop();
    zoomRoutine = StartRoutine(ZoomTo(fieldOfView));
}

Routine PawnCatwalk::ZoomTo(float fieldOfView) {
    const Handle<CameraComponent> camera = catwalkCamera;
    if (!camera) co_return;
    Utility::Mover mover = [camera](float step) {
        if (CameraComponent* live = camera.Get()) live->camera.fieldOfView += step;
    };
    // The change is measured from the present value, so a zoom cut short at 80 goes back to 60 by
    // -20.
    Routine zoom =
        Utility::WaitForSMove(fieldOfView - camera->camera.fieldOfView, zoomTime, std::move(mover));
    co_await std::move(zoom);
    // Sets the exact value, whatever rounding the summed steps left.
    if (camera) camera->camera.fieldOfView = fieldOfView;
}

void PawnCatwalk::SetPawnColor(std::uint32_t color) {
    for (const Handle<PawnGraphics>& model : pawns)
        if (model) model->SetColor(color);
}

void PawnCatwalk::TakeSelfie(int portraitIndex, int modelIndex, std::uint32_t color) {
    const int n = GetNumberOfPawns();
    PawnGraphics* model = modelIndex >= 0 && modelIndex < n ? pawns[size_t(modelIndex)].Get() : nullptr;
    RenderTextureCamera* camera = actionCamera.Get();
    SceneObject* turning = floor.Get();
    if (!model || !camera || !turning) {
        Log::Warning("PawnCatwalk: no model " + std::to_string(modelIndex) + " to take a portrait of");
        return;
    }
    // The root's layer stands for the whole model: it is written back to every object of the tree
    // below.
    const int layer = model->Object().layer;
    const std::uint32_t oldColor = model->GetColor();
    const float yaw = turning->LocalEulerAngles().y;
    // The nearest stop of the floor: with four models a yaw of 92 gives 1.02, so 1, and -90 gives
    // -1, which wraps to 3. The floor later returns to this stop's exact angle.
    const int shown = ((int(std::nearbyint(yaw / 360.0f * float(n))) % n) + n) % n;

    turning->SetLocalEulerAngles({0.0f, float(modelIndex) * 360.0f / float(n), 0.0f});
    model->SetColor(color);
    SetLayer(model->Object(), BoardLayers::ROBOT_SCREENSHOT);
    camera->Setup("RobotScreenshot", portraitIndex);
    // A failed render is only logged, so the restoring steps below still run.
    if (!camera->Render())
        Log::Warning("PawnCatwalk: portrait " + std::to_string(portraitIndex) + " not drawn");

    SetLayer(model->Object(), layer);
    model->SetColor(oldColor);
    turning->SetLocalEulerAngles({0.0f, float(shown) * 360.0f / float(n), 0.0f});
    camera->Setup("Default", -1);
}

}  // namespace gs
