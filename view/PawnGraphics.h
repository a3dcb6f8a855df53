#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Handle.h"
#include "view/Graphics.h"
#include "view/PawnMaterials.h"

namespace gs {

class KillPawn;
class Marker;
class MeshRenderer;
class MovePawn;
class ParticleSystemComponent;
class Pawn;
class RespawnPawn;
class RigidBody;

// The 3D model of one robot: its colour, its damage effects and the hand-off
// to its move, destruction and respawn animations, which are components of
// the same object. The models of a board are children of its "Pawns" group,
// whose frame is the world frame, so a robot at (x, z) stands at (x, 0, z)
// and its heading is the model's turn about the vertical axis.
//
// The model's rigid body is kinematic while it stands on the board, so the
// model goes where the board puts it and shoves the props aside; the scenery
// physics makes it dynamic when it falls into a pit or off the board, which
// ends its move at once.
class PawnGraphics : public CopyableComponent<PawnGraphics, Graphics> {
public:
    using Materials = PawnMaterials;

    PawnGraphics() = default;
    PawnGraphics(const PawnGraphics& other);

    // Set on the model template; the standard look defaults to the body's own material.
    Materials materials;

    // The model's world motion over the last frame, per second.
    glm::vec3 velocity() const;

    // Prepares the model's move to the robot's board pose ("walk" for the robot
    // playing a card, "none" for the others) and returns the move animation.
    MovePawn* Move(const Pawn& pawn, const std::string& animationName);
    // Puts the model on the robot's board pose at once.
    void Teleport(const Pawn& pawn);
    // Stops the move sound and gives the destruction animation, not started.
    gs::KillPawn* KillPawn();
    // Makes the model kinematic and returns the respawn animation aimed at the robot's pose.
    gs::RespawnPawn* RespawnPawn(const Pawn& pawn);
    // Whether the model's body follows the board rather than physics.
    bool IsKinematic() const;
    // Hands the model to physics (false) or back to the board (true).
    void SetKinematic(bool on);
    // The model's rigid body (a kinematic one is given to a model template without).
    RigidBody* Body() const { return body.Get(); }
    // Hides the model.
    void DeActivate();
    // The body colour, packed RGBA with red in the first byte, kept per renderer.
    void SetColor(uint32_t color);
    uint32_t GetColor() const;
    // Shows the damage effects for the robot's life.
    void SetDamageLevel(int life);
    // Plays the checkpoint chime once on the model's audio source.
    void PlayAudioCheckpoint();
    // Plays the workshop chime once on the model's audio source.
    void PlayAudioWorkshop();
    // The key of the robot's repeated move sound: the model's name followed by "_move".
    std::string MoveSoundKey() const;

    // Markers carried on the model's marker canvas; without a canvas or a
    // marker template the model shows no such marker.
    // The player marker round the robot: made once in the player's colour (alpha 150), then shown or hidden.
    void PawnMarker(bool shown, uint32_t color);
    // Shows or hides the player marker.
    void SetActive(bool shown);
    // The power-down sign over the robot: made when shown (once), turned with the model; removed when hidden.
    void ShutdownMarker(bool shown);
    // Replaces the card plate over the robot by one showing the symbol of the
    // registry's symbols field `symbol` (a card's GetCardSymbol); none removes it.
    void MoveMarker(std::optional<std::string_view> symbol);

    // The markers (empty while there is none) and the canvas they lie on.
    Handle<gs::Marker> pawnMarker;
    Handle<gs::Marker> moveMarker;
    Handle<gs::Marker> shutdownMarker;
    Handle<SceneObject> markerCanvas;

    // The damage effects (empty when the model has none).
    Handle<ParticleSystemComponent> electricalSparks;
    Handle<ParticleSystemComponent> smoke;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // A copy of the marker template `name` on the canvas, turned like the model; null without either.
    gs::Marker* MakeMarker(const std::string& name);

    Handle<MeshRenderer> renderer;
    Handle<MovePawn> move;
    Handle<gs::RespawnPawn> respawn;
    Handle<gs::KillPawn> kill;
    glm::vec3 previousPosition{0.0f};
    Handle<RigidBody> body;
};

}  // namespace gs
