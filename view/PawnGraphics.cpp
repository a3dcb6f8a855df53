/*
 * Binds a robot model to the components that animate, colour and decorate it. Awake finds or adds
 * those components, hands the renderers and materials to the respawn and destruction animations,
 * and copies the damage effects and marker canvas from templates named by the PrefabManager. Later
 * calls work through the handles filled there and mostly do nothing when one is empty. Move,
 * KillPawn and RespawnPawn only prepare an animation and return it, leaving the start to the
 * caller. Markers are made on first need and kept in handles.
 */
#include "view/PawnGraphics.h"

#include <algorithm>
#include <cmath>

#include "assets/BoardAssets.h"
#include "model/GameSettings.h"
#include "model/Pawn.h"
#include "platform/core/Clock.h"
#include "platform/gui/Canvas.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/KillPawn.h"
#include "view/LaserSight.h"
#include "view/Marker.h"
#include "view/MarkerTemplates.h"
#include "view/MovePawn.h"
#include "view/PrefabManager.h"
#include "view/RespawnPawn.h"
#include "view/ViewSounds.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

// The first mesh renderer of the model's body, or else of any part of the model.
MeshRenderer* FindBodyRenderer(SceneObject& model) {
    MeshRenderer* found = nullptr;
    model.ForEachInTree([&](SceneObject& object) {
        // The walk cannot be cut short, so later objects are skipped once a renderer is found. A
        // body object without a mesh renderer leaves the search open.
        if (found) return;
        if (object.Name() == BoardAssets::BODY) found = object.GetComponent<MeshRenderer>();
    });
    return found ? found : model.GetComponentInChildren<MeshRenderer>(true);
}

// A stopped copy of the effect template `name` under the model, when the runtime has one.
Handle<ParticleSystemComponent> CopyEffect(SceneObject& model, const std::string& name) {
    SceneRuntime& runtime = model.Runtime();
    const SceneObject* effect = name.empty() ? nullptr : runtime.FindTemplate(name);
    if (!effect) return {};
    ParticleSystemComponent* system =
        runtime.Instantiate(*effect, &model).GetComponentInChildren<ParticleSystemComponent>(true);
    if (system) {
        // Keeps the effect off until SetDamageLevel plays it: the flag prevents a start on waking,
        // and Stop ends anything already running.
        system->playOnAwake = false;
        system->system.Stop(true);
    }
    return system;
}

// Red sits in the lowest byte: 0xFF0000FF becomes (1, 0, 0, 1), opaque red.
glm::vec4 Unpack(uint32_t color) {
    return {(color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f,
            ((color >> 24) & 0xFF) / 255.0f};
}

uint8_t Channel(float value) {
    // Rounding instead of truncating lets a byte survive Unpack and back: if 200 returns as
    // 199.99999 it still gives 200. The clamp keeps the cast within a byte's range.
    return static_cast<uint8_t>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Only the materials are passed on. The other handles start empty, since the source's would point
// at another model's parts; Awake fills them from the copy's own object.
PawnGraphics::PawnGraphics(const PawnGraphics& other)
    : CopyableComponent(other), materials(other.materials) {}

void PawnGraphics::Awake() {
    SceneObject& model = Object();
    renderer = FindBodyRenderer(model);
    // Has to happen before the materials are handed to the respawn and destruction animations
    // below, or they would lack the default standard look.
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
        // Without this the added body could be moved by physics as soon as it exists. A body that
        // came with the template keeps its own setting.
        added.SetKinematic(true);
        body = &added;
    }
    // The rest of the model dissolves and materialises with the body.
    std::vector<Handle<MeshRenderer>> parts;
    // Gathered before the effects and marker canvas are added below, so any mesh renderers in
    // those do not dissolve with the model.
    for (MeshRenderer* part : model.GetComponentsInChildren<MeshRenderer>(true))
        if (part != renderer.Get()) parts.emplace_back(part);
    respawn->renderer = renderer;
    respawn->materials = materials;
    respawn->parts = parts;
    kill->renderer = renderer;
    kill->materials = materials;
    kill->parts = parts;

    if (const PrefabManager* registry = PrefabManager::Instance()) {
        smoke = CopyEffect(model, registry->effects.DamagePressurizedSteam);
        electricalSparks = CopyEffect(model, registry->effects.DamageElectricalSparks);
        if (const SceneObject* canvas = registry->markers.markerCanvas.empty()
                                            ? nullptr
                                            : model.Runtime().FindTemplate(registry->markers.markerCanvas)) {
            markerCanvas = &model.Runtime().Instantiate(*canvas, &model);
            if (Canvas* own = markerCanvas->GetComponent<Canvas>())
                own->sortingOrder = MarkerTemplates::ROBOT_SORTING_ORDER;
            MarkerTemplates::UseMainCamera(*markerCanvas);
        }
    }
    // Without this start value the first velocity would be measured from the origin, a large false
    // speed for a model placed far from it.
    previousPosition = model.Position();
}

void PawnGraphics::OnEnable() {
    LaserSight::Track(Object());
}

void PawnGraphics::OnDisable() {
    LaserSight::Untrack(Object());
}

void PawnGraphics::Update() {
    // velocity() measures the distance covered since this line last ran, so any later shift of the
    // model, a Teleport included, counts as motion until the next Update.
    previousPosition = Object().Position();
}

glm::vec3 PawnGraphics::velocity() const {
    const float frameTime = Clock::Current().DeltaTime();
    // A frame of no duration would divide by zero, so it counts as standing still.
    if (frameTime <= 0) return glm::vec3(0.0f);
    return (Object().Position() - previousPosition) / frameTime;
}

MovePawn* PawnGraphics::Move(const Pawn& pawn, const std::string& animationName) {
    if (!move) return nullptr;
    // The sound key passed here is the one KillPawn stops, so both must come from MoveSoundKey.
    move->UpdateTo(pawn, Handle<PawnGraphics>(this), animationName, MoveSoundKey());
    return move.Get();
}

void PawnGraphics::Teleport(const Pawn& pawn) {
    Object().SetLocalPosition(pawn.position.AsVector3());
    Object().SetLocalRotation(pawn.orientation.AsRotationY());
}

// Built from the current object name on each call. Models with equal names share a key, and
// renaming one while its sound repeats would make KillPawn stop a different key.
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
    // A model without a body counts as kinematic, since no physics can carry it away.
    return !body || body->IsKinematic();
}

void PawnGraphics::SetKinematic(bool on) {
    if (body) body->SetKinematic(on);
}

gs::RespawnPawn* PawnGraphics::RespawnPawn(const Pawn& pawn) {
    // A fall left the body dynamic. It must be kinematic again for the board to place the model
    // and for a fall trigger to react to it, so this is done even when there is no respawn
    // animation.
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
    // Written to the renderer's property block and not to the material, so models sharing a
    // material can differ in colour.
    renderer->PropertyBlock().SetColor("_Color", Unpack(color));
}

uint32_t PawnGraphics::GetColor() const {
    if (!renderer) return 0;
    const glm::vec4 value = renderer->PropertyBlock().GetColor("_Color");
    // Each byte is widened to 32 unsigned bits before shifting; a plain byte would become a signed
    // int, which the alpha shift could overflow.
    return uint32_t{Channel(value.r)} | uint32_t{Channel(value.g)} << 8 | uint32_t{Channel(value.b)} << 16 |
           uint32_t{Channel(value.a)} << 24;
}

void PawnGraphics::SetDamageLevel(int life) {
    const Settings& settings = GameSettings::Get();
    // Leaves the effects as they are: stopped, if they were never played.
    if (settings.lowQualityGraphics) return;
    if (electricalSparks) {
        if (life < settings.startLife) {
            // Five per lost life, capped at 30: with a startLife of 10, life 7 gives 15, and life
            // 4 or less gives 30.
            electricalSparks->system.emissionRate =
                static_cast<float>(std::min((settings.startLife - life) * 5, 30));
            electricalSparks->system.Play();
        } else {
            electricalSparks->system.Stop();
        }
    }
    if (smoke) {
        // Smoke has its own threshold, maxSlotSize, and no graded rate: it is either on or off.
        if (life < settings.maxSlotSize)
            smoke->system.Play();
        else
            smoke->system.Stop();
    }
}

Marker* PawnGraphics::MakeMarker(const std::string& name) {
    if (!markerCanvas || name.empty()) return nullptr;
    // The zero offset puts the marker at the canvas's own position.
    return PrefabManager::InstantiateMarker(name, *markerCanvas, glm::vec3(0.0f), Object().Rotation());
}

void PawnGraphics::PawnMarker(bool shown, uint32_t color) {
    if (!pawnMarker) {
        const PrefabManager* registry = PrefabManager::Instance();
        pawnMarker = registry ? MakeMarker(registry->markers.playerMarkerPrefab) : nullptr;
        if (!pawnMarker) return;
        // Replaces the alpha byte and keeps the colour: 0xFF2040A0 becomes 0x962040A0. This runs
        // only when the marker is made, so the colour of later calls has no effect.
        pawnMarker->SetColor((color & 0x00FFFFFFu) | (150u << 24));
    }
    pawnMarker->Object().SetActive(shown);
}

void PawnGraphics::SetActive(bool shown) {
    if (pawnMarker) pawnMarker->Object().SetActive(shown);
}

void PawnGraphics::ShutdownMarker(bool shown) {
    if (!shown) {
        if (shutdownMarker) Object().Runtime().Destroy(shutdownMarker->Object());
        shutdownMarker.Reset();
        return;
    }
    if (!shutdownMarker) {
        const PrefabManager* registry = PrefabManager::Instance();
        shutdownMarker = registry ? MakeMarker(registry->markers.shutdownMarkerPrefab) : nullptr;
        if (!shutdownMarker) return;
        shutdownMarker->SetColor(GeneralColors::superWhite);
    }
    // Repeated on each call with shown true, so the sign takes the model's present heading. The
    // product applies Flat() first and the model's turn after it.
    shutdownMarker->Object().SetRotation(Object().Rotation() * Marker::Flat());
}

void PawnGraphics::MoveMarker(std::optional<std::string_view> symbol) {
    if (moveMarker) {
        // Hiding the old plate first keeps it from showing beside its replacement, even if Destroy
        // takes effect later.
        moveMarker->Object().SetActive(false);
        Object().Runtime().Destroy(moveMarker->Object());
    }
    moveMarker.Reset();
    if (!symbol) return;
    const PrefabManager* registry = PrefabManager::Instance();
    Marker* marker = registry ? MakeMarker(registry->markers.moveMarkerPrefab) : nullptr;
    if (!marker) return;
    // Kept before the symbol is looked up, so a symbol without a template still leaves a plate
    // that the next call can remove.
    moveMarker = marker;
    // Cards name their symbol by the registry's field; a name that is no field is a template itself.
    const std::string* field = registry->gui.symbols.Find(*symbol);
    // The registry cannot be null here, because the marker was made through it.
    const std::string name = field ? *field : std::string(*symbol);
    SceneRuntime& runtime = Object().Runtime();
    if (const SceneObject* symbolTemplate = runtime.FindTemplate(name)) {
        // The symbol goes under the plate's first child if it has one, otherwise directly under
        // the plate.
        SceneObject* holder =
            marker->Object().ChildCount() > 0 ? &marker->Object().Child(0) : &marker->Object();
        SceneObject& copy = runtime.Instantiate(*symbolTemplate, holder);
        if (CardSymbol* card = copy.GetComponent<CardSymbol>()) {
            card->SetColor(GeneralColors::superWhite);
            card->SetSizeCustom(0.03f);
        } else {
            copy.SetLocalScale(glm::vec3(0.03f));
        }
    }
}

}  // namespace gs
