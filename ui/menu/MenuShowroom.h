#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class CameraComponent;
class PawnGraphics;
class RenderTexture;
class SceneObject;

// The robot showroom of the robot panel: every robot model stands on a turning
// floor, facing out of a circle, in front of a camera of its own that draws
// them into a texture the panel shows. The arrow buttons turn the floor to the
// previous or next model, which becomes the one chosen. It stands in for the
// game's turntable of robot portraits until that exists: it offers the same
// operations, and a portrait asked of it is only noted (there is no portrait
// texture to draw it into yet).
class MenuShowroom : public Component {
public:
    // The layer of the showroom's objects, drawn only by its own camera.
    static constexpr int layer = 9;
    // The radius of the circle of models.
    static constexpr float centerDistance = 2.0f;
    // Seconds of one turn, and the camera's view while turning and at rest.
    static constexpr float turnTime = 0.4f;
    static constexpr float turningFov = 90.0f;
    static constexpr float restingFov = 60.0f;

    // One model under each child of the floor, in model order.
    std::vector<Handle<PawnGraphics>> pawns;
    Handle<SceneObject> floor;
    Handle<CameraComponent> catwalkCamera;

    // Builds the floor, the camera and its texture under `object`; the models
    // of every robot template of the scene's configuration stand on the floor
    // once the showroom starts.
    static MenuShowroom& Build(SceneObject& object, int textureSize);

    // Runs the camera (while the robot panel is shown) or stops it.
    void Enable(bool on);
    // Turn the floor to the next or previous model.
    void RotateRight();
    void RotateLeft();
    // The model chosen.
    int pawnIndex() const { return index; }
    int GetNumberOfPawns() const { return static_cast<int>(pawns.size()); }
    // Paints every model in `color` (packed RGBA).
    void SetPawnColor(uint32_t color);
    // The portrait `portraitIndex` of model `modelIndex` in `color`; noted only.
    void TakeSelfie(int portraitIndex, int modelIndex, uint32_t color);
    // The portraits asked for since the showroom woke, in order: (portrait, model, colour).
    struct Selfie {
        int portrait = 0;
        int model = 0;
        uint32_t color = 0;
    };
    const std::vector<Selfie>& Selfies() const { return selfies; }
    // The texture the camera draws into.
    std::shared_ptr<RenderTexture> texture;

protected:
    void Awake() override;
    void Start() override;

private:
    void Turn(int step);
    Routine TurnFloor(float degrees);
    Routine ChangeFov(float target);

    int index = 0;
    int turnsRunning = 0;
    RoutineHandle zoomRoutine;
    std::vector<Selfie> selfies;
};

}  // namespace gs
