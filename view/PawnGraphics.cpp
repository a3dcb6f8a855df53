#include "view/PawnGraphics.h"

#include <algorithm>
#include <cmath>

#include "assets/BoardAssets.h"
#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "platform/core/Clock.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/KillPawn.h"
#include "view/MovePawn.h"
#include "view/RespawnPawn.h"
#include "view/ViewSounds.h"

namespace gs {

namespace {

// The first mesh renderer of the model's body, or else of any part of the model.
MeshRenderer* FindBodyRenderer(SceneObject& model) {
    MeshRenderer* found = nullptr;
    model.ForEachInTree([&](SceneObject& object) {
        if (found) return;
        if (object.Name() == BoardAssets::BODY) found = object.GetComponent<MeshRenderer>();
    });
    return found ? found : model.GetComponentInChildren<MeshRenderer>(true);
}

// A stopped copy of the effect template `name` under the model, when the runtime has one.
Handle<ParticleSystemComponent> CopyEffect(SceneObject& model, const char* name) {
    SceneRuntime& runtime = model.Runtime();
    const SceneObject* effect = runtime.FindTemplate(name);
    if (!effect) return {};
    ParticleSystemComponent* system =
        runtime.Instantiate(*effect, &model).GetComponentInChildren<ParticleSystemComponent>(true);
    if (system) system->system.Stop(true);
    return system;
}

// Colours every renderer of a marker, per renderer.
void ColourMarker(SceneObject& marker, const glm::vec4& color) {
    for (MeshRenderer* renderer : marker.GetComponentsInChildren<MeshRenderer>(true))
        renderer->PropertyBlock().SetColor("_Color", color);
}

glm::vec4 Unpack(uint32_t color) {
    return {(color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f,
            ((color >> 24) & 0xFF) / 255.0f};
}

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PawnGraphics::PawnGraphics(const PawnGraphics& other)
    : CopyableComponent(other), materials(other.materials) {}

void PawnGraphics::Awake() {
    SceneObject& model = Object();
    renderer = FindBodyRenderer(model);
    if (!materials.standard && renderer) materials.standard = renderer->SharedMaterial();
    // A model template that lacks one of the robot animations gets a default one.
    move = model.GetComponent<MovePawn>();
    if (!move) move = &model.AddComponent<MovePawn>();
    respawn = model.GetComponent<gs::RespawnPawn>();
    if (!respawn) respawn = &model.AddComponent<gs::RespawnPawn>();
    kill = model.GetComponent<gs::KillPawn>();
    if (!kill) kill = &model.AddComponent<gs::KillPawn>();
    body = model.GetComponent<RigidBody>();
    if (!body) {
        RigidBody& added = model.AddComponent<RigidBody>();
        added.SetKinematic(true);
        body = &added;
    }
    if (respawn) {
        respawn->renderer = renderer;
        respawn->materials = materials;
    }
    if (kill) {
        kill->renderer = renderer;
        kill->materials = materials;
    }
    smoke = CopyEffect(model, "DamagePressurizedSteam");
    electricalSparks = CopyEffect(model, "DamageElectricalSparks");
    if (const SceneObject* canvas = model.Runtime().FindTemplate(BoardAssets::MARKER_CANVAS))
        markerCanvas = &model.Runtime().Instantiate(*canvas, &model);
    previousPosition = model.Position();
}

void PawnGraphics::Update() {
    previousPosition = Object().Position();
}

glm::vec3 PawnGraphics::velocity() const {
    const float frameTime = Clock::Current().DeltaTime();
    if (frameTime <= 0) return glm::vec3(0.0f);
    return (Object().Position() - previousPosition) / frameTime;
}

MovePawn* PawnGraphics::Move(const Pawn& pawn, const std::string& animationName) {
    if (!move) return nullptr;
    move->UpdateTo(pawn, Handle<PawnGraphics>(this), animationName, MoveSoundKey());
    return move.Get();
}

void PawnGraphics::Teleport(const Pawn& pawn) {
    Object().SetLocalPosition(pawn.position.AsVector3());
    Object().SetLocalRotation(pawn.orientation.AsRotationY());
}

std::string PawnGraphics::MoveSoundKey() const {
    return Object().Name() + "_move";
}

gs::KillPawn* PawnGraphics::KillPawn() {
    ViewSounds::StopRepeated(MoveSoundKey());
    return kill.Get();
}

void PawnGraphics::PlayAudioCheckpoint() {
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::CHECKPOINT, 1.0f);
}

void PawnGraphics::PlayAudioWorkshop() {
    ViewSounds::PlayOneShot(Object(), ViewSounds::Effect::WORKSHOP, 1.0f);
}

bool PawnGraphics::IsKinematic() const {
    return !body || body->IsKinematic();
}

void PawnGraphics::SetKinematic(bool on) {
    if (body) body->SetKinematic(on);
}

gs::RespawnPawn* PawnGraphics::RespawnPawn(const Pawn& pawn) {
    SetKinematic(true);
    if (!respawn) return nullptr;
    respawn->animateTo_Position = pawn.position;
    respawn->animateTo_Orientation = pawn.orientation;
    return respawn.Get();
}

void PawnGraphics::DeActivate() {
    Object().SetActive(false);
}

void PawnGraphics::SetColor(uint32_t color) {
    if (!renderer) return;
    renderer->PropertyBlock().SetColor("_Color", Unpack(color));
}

uint32_t PawnGraphics::GetColor() const {
    if (!renderer) return 0;
    const glm::vec4 value = renderer->PropertyBlock().GetColor("_Color");
    return uint32_t{Channel(value.r)} | uint32_t{Channel(value.g)} << 8 | uint32_t{Channel(value.b)} << 16 |
           uint32_t{Channel(value.a)} << 24;
}

void PawnGraphics::SetDamageLevel(int life) {
    const Settings& settings = GameSettings::Get();
    if (settings.lowQualityGraphics) return;
    if (electricalSparks) {
        if (life < settings.startLife) {
            electricalSparks->system.emissionRate =
                static_cast<float>(std::min((settings.startLife - life) * 5, 30));
            electricalSparks->system.Play();
        } else {
            electricalSparks->system.Stop();
        }
    }
    if (smoke) {
        if (life < settings.maxSlotSize)
            smoke->system.Play();
        else
            smoke->system.Stop();
    }
}

SceneObject* PawnGraphics::MakeMarker(const char* name) {
    SceneRuntime& runtime = Object().Runtime();
    const SceneObject* marker = runtime.FindTemplate(name);
    if (!markerCanvas || !marker) return nullptr;
    SceneObject& copy = runtime.Instantiate(*marker, markerCanvas.Get());
    copy.SetRotation(Object().Rotation());
    return &copy;
}

void PawnGraphics::PawnMarker(bool shown, uint32_t color) {
    if (!pawnMarker) {
        pawnMarker = MakeMarker(PLAYER_MARKER);
        if (!pawnMarker) return;
        glm::vec4 value = Unpack(color);
        value.a = 150.0f / 255.0f;
        ColourMarker(*pawnMarker, value);
    }
    pawnMarker->SetActive(shown);
}

void PawnGraphics::SetActive(bool shown) {
    if (pawnMarker) pawnMarker->SetActive(shown);
}

void PawnGraphics::ShutdownMarker(bool shown) {
    if (!shown) {
        if (shutdownMarker) Object().Runtime().Destroy(*shutdownMarker);
        shutdownMarker.Reset();
        return;
    }
    if (!shutdownMarker) {
        shutdownMarker = MakeMarker(SHUTDOWN_MARKER);
        if (!shutdownMarker) return;
        ColourMarker(*shutdownMarker, glm::vec4(1.0f));
    }
    shutdownMarker->SetRotation(Object().Rotation());
}

void PawnGraphics::MoveMarker(std::optional<std::string_view> symbol) {
    if (moveMarker) Object().Runtime().Destroy(*moveMarker);
    moveMarker.Reset();
    if (!symbol) return;
    SceneObject* marker = MakeMarker(MOVE_MARKER);
    if (!marker) return;
    moveMarker = marker;
    SceneRuntime& runtime = Object().Runtime();
    if (const SceneObject* symbolTemplate = runtime.FindTemplate(*symbol)) {
        SceneObject* holder = marker->ChildCount() > 0 ? &marker->Child(0) : marker;
        SceneObject& copy = runtime.Instantiate(*symbolTemplate, holder);
        copy.SetLocalScale(glm::vec3(0.03f));
        ColourMarker(copy, glm::vec4(1.0f));
    }
}

}  // namespace gs
