#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/CameraComponent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class PawnGraphics;
class RenderTexture;
class RenderTextureCamera;
class SceneObject;
class SceneRuntime;

// The robot showroom of the main menu, a turntable: the robot models stand in
// a circle on a turning floor in front of their own camera, each facing out;
// the arrow buttons turn the floor to the previous or next model (the camera
// widens its view while the floor turns), and before a game the menu has it
// render each player's robot, in the player's colour, into a portrait texture
// for the information drawer.
class PawnCatwalk : public CopyableComponent<PawnCatwalk> {
public:
    // Radius of the circle of models.
    static constexpr float centerDistance = 2.0f;
    // Seconds of a turn of the floor and of a change of the field of view.
    static constexpr float turnTime = 0.4f;
    static constexpr float zoomTime = 0.2f;
    // The camera's field of view at rest and while the floor turns.
    static constexpr float restFieldOfView = 60.0f;
    static constexpr float turningFieldOfView = 90.0f;

    // The models, by model index; each model's parent stands on the floor.
    std::vector<Handle<PawnGraphics>> pawns;
    Handle<SceneObject> floor;
    Handle<CameraComponent> catwalkCamera;
    // The portrait camera among the turntable's children, found when it wakes.
    Handle<RenderTextureCamera> actionCamera;

    PawnCatwalk() = default;
    // A copy takes the scene references; no turn runs in it.
    PawnCatwalk(const PawnCatwalk& other);

    // A turntable under `parent` with one copy of each robot model template
    // (`modelTemplates`, by model index), its floor, a light, its camera and
    // the portrait camera that renders into `portraits`, by portrait index.
    static PawnCatwalk& Build(SceneRuntime& runtime, SceneObject* parent,
                              const std::vector<std::string>& modelTemplates,
                              std::vector<std::shared_ptr<RenderTexture>> portraits);

    // Switches the turntable's camera on or off.
    void Enable(bool on);
    // Turn the floor to the previous or the next model, which becomes the selected one.
    void RotateLeft();
    void RotateRight();
    // The selected model (facing the camera).
    int pawnIndex() const { return selected; }
    int GetNumberOfPawns() const { return int(pawns.size()); }
    // Paints every model in `color`.
    void SetPawnColor(std::uint32_t color);
    // Renders model `modelIndex` in `color` into portrait `portraitIndex`, and
    // leaves the turntable as it was.
    void TakeSelfie(int portraitIndex, int modelIndex, std::uint32_t color);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    void Turn(int direction);
    Routine Rotate(float degrees);
    void Zoom(float fieldOfView);
    Routine ZoomTo(float fieldOfView);

    int selected = 0;
    RoutineHandle zoomRoutine;
    // Turns of the floor still running.
    int n_moveRoutines = 0;
};

}  // namespace gs
