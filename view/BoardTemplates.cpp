#include "view/BoardTemplates.h"

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/BoardAssets.h"
#include "assets/EffectAssets.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/Shader.h"
#include "platform/render/StaticObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AntennaGraphics.h"
#include "view/ChangeTexture.h"
#include "view/ChangeUVCoord.h"
#include "view/Explosion.h"
#include "view/FlagPoleGraphics.h"
#include "view/KillPawn.h"
#include "view/Laser.h"
#include "view/Laser2.h"
#include "view/LaserSight.h"
#include "view/LaserTurret.h"
#include "view/MagneticRay.h"
#include "view/MarkerTemplates.h"
#include "view/OffBoardTrigger.h"
#include "view/PawnGraphics.h"
#include "view/Pusher.h"
#include "view/RespawnPawn.h"
#include "view/SceneryTemplates.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"
#include "widgets/UiObjectSpinner.h"

namespace gs {

namespace {

template <class T>
void AddTo(SceneRuntime& runtime, const char* name) {
    if (SceneObject* object = runtime.FindTemplate(name))
        if (!object->GetComponent<T>()) object->AddComponent<T>();
}

// The glowing material of the shots, which adds its light to what lies behind;
// the lines and particles bring their own colours.
const std::shared_ptr<Material>& ShotGlow() {
    static const std::shared_ptr<Material> material = [] {
        auto glow = std::make_shared<Material>(Shader::Line(), "ShotGlow");
        glow->SetBlendMode(Material::BlendMode::ADDITIVE);
        glow->doubleSided = true;
        return glow;
    }();
    return material;
}

// A beam line from the object's origin straight ahead, longer than any board:
// the shot moves its end to whatever it meets.
void AddBeam(SceneObject& object, float startWidth, float endWidth, const glm::vec4& color) {
    LineRenderer& line = object.AddComponent<LineRendererComponent>().line;
    line.positions = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, BoardTemplates::BEAM_LENGTH)};
    line.useWorldSpace = false;
    line.startWidth = startWidth;
    line.endWidth = endWidth;
    line.startColor = color;
    line.endColor = color;
    line.material = ShotGlow();
}

// A short spray of hot sparks that dies out on its own.
void Burst(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(BoardTemplates::LASER_EXPLOSION);
    // A small, sharp blast: it throws the props near the end of the beam, not those across the board.
    Explosion& blast = root.AddComponent<Explosion>();
    blast.radius = 2.5f;
    blast.power = 150.0f;
    // The burst is copied unturned; its sparks spray up and out from the point
    // where the beam ended.
    SceneObject& sparks = root.AddChild("Sparks");
    sparks.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& system = sparks.AddComponent<ParticleSystemComponent>().system;
    system.looping = false;
    system.duration = 0.1f;
    system.emissionRate = 300.0f;
    system.startLifetime = 0.4f;
    system.startSpeed = 2.0f;
    system.startSize = 0.12f;
    system.shapeAngle = 90.0f;
    system.shapeRadius = 0.05f;
    system.gravity = glm::vec3(0.0f, -3.0f, 0.0f);
    system.startColor = glm::vec4(1.0f, 0.7f, 0.3f, 1.0f);
    system.endColor = glm::vec4(1.0f, 0.2f, 0.1f, 0.0f);
    system.material = ShotGlow();
}

// The laser head's aiming beam, from its muzzle straight ahead.
void LaserHead(SceneRuntime& runtime) {
    SceneObject* head = runtime.FindTemplate(BoardAssets::WALL_MOUNTED_LASER);
    SceneObject* muzzle = head ? head->FindChild(BoardAssets::SIGHT) : nullptr;
    LaserTurret* turret = head ? head->GetComponent<LaserTurret>() : nullptr;
    if (!muzzle || !turret) return;
    turret->laserSight = &muzzle->AddComponent<LaserSight>();
}

// The dish turns slowly while it points at nobody; it keeps moving, so it
// stays out of the board's static merge.
void AntennaDish(SceneRuntime& runtime) {
    SceneObject* tower = runtime.FindTemplate(BoardAssets::ANTENNA_TOWER);
    SceneObject* dish = tower ? tower->FindChild(BoardAssets::DISH) : nullptr;
    AntennaGraphics* antenna = tower ? tower->GetComponent<AntennaGraphics>() : nullptr;
    if (!dish || !antenna) return;
    dish->AddComponent<DynamicObject>();
    UiObjectSpinner& spinner = dish->AddComponent<UiObjectSpinner>();
    spinner.steps = -12;
    spinner.rotationAxis = {0.0f, 1.0f, 0.0f};
    antenna->dishBaseSpinner = &spinner;
}

// The flag shows its checkpoint's number as one of the looks of its material.
void FlagPole(SceneRuntime& runtime) {
    SceneObject* pole = runtime.FindTemplate(BoardAssets::CHECKPOINT_FLAG_POLE);
    SceneObject* flag = pole ? pole->FindChild(BoardAssets::FLAG) : nullptr;
    if (!flag) return;
    ChangeTexture& looks = pole->AddComponent<ChangeTexture>();
    looks.renderer = flag->GetComponent<MeshRenderer>();
    looks.albedo = BoardAssets::FlagTextures();
}

// A robot model dissolves in a warm cloud and materialises in a cool one,
// sparkling meanwhile.
void Robot(SceneRuntime& runtime, const std::string& name) {
    SceneObject* robot = runtime.FindTemplate(name);
    PawnGraphics* graphics = robot ? robot->GetComponent<PawnGraphics>() : nullptr;
    if (!graphics) return;
    graphics->materials.dissolve = EffectAssets::DissolveMaterial();
    graphics->materials.respawn = EffectAssets::RespawnMaterial();
    KillPawn& kill = robot->AddComponent<KillPawn>();
    RespawnPawn& respawn = robot->AddComponent<RespawnPawn>();
    auto sparkle = [&](const char* effect) -> ParticleSystemComponent* {
        const SceneObject* original = runtime.FindTemplate(effect);
        if (!original) return nullptr;
        SceneObject& copy = runtime.Instantiate(*original, robot);
        return copy.GetComponentInChildren<ParticleSystemComponent>(true);
    };
    kill.dissolvePs = sparkle(EffectAssets::DISSOLVE_SPARKLE);
    respawn.spawnPs = sparkle(EffectAssets::SPAWN_SPARKLE);
    // The cloud eats the body away and gives it back; just past 1, nothing is left.
    kill.fadeIn = [](float share) { return share * 1.02f; };
    respawn.fadeIn = [](float share) { return (1.0f - share) * 1.02f; };
}

void ShotTemplates(SceneRuntime& runtime) {
    AddBeam(runtime.CreateTemplate(BoardTemplates::LASER_BEAM_GLOW), 0.09f, 0.09f,
            {1.0f, 0.12f, 0.06f, 0.8f});
    AddBeam(runtime.CreateTemplate(BoardTemplates::LASER_BEAM_CORE), 0.025f, 0.025f,
            {1.0f, 0.9f, 0.8f, 1.0f});
    Burst(runtime);

    Laser& single = runtime.CreateTemplate(BoardTemplates::LASER1).AddComponent<Laser>();
    single.beamPrefabs = {BoardTemplates::LASER_BEAM_GLOW, BoardTemplates::LASER_BEAM_CORE};
    single.explosionPrefab = BoardTemplates::LASER_EXPLOSION;

    Laser2& twin = runtime.CreateTemplate(BoardTemplates::LASER2).AddComponent<Laser2>();
    twin.beamPrefabs = single.beamPrefabs;
    twin.explosionPrefab = BoardTemplates::LASER_EXPLOSION;
    twin.beamOffset = glm::vec3(0.11f, 0.0f, 0.0f);

    // The magnetic beams carry their lines with them: a wide haze round a thin core.
    auto magnetic = [&](const char* name, bool push, const glm::vec4& haze, const glm::vec4& core) {
        SceneObject& root = runtime.CreateTemplate(name);
        root.AddComponent<MagneticRay>().push = push;
        AddBeam(root.AddChild("Haze"), 0.22f, 0.12f, haze);
        AddBeam(root.AddChild("Core"), 0.05f, 0.03f, core);
    };
    magnetic(BoardTemplates::PRESSOR_BEAM, true, {0.2f, 1.0f, 0.35f, 0.35f}, {0.7f, 1.0f, 0.75f, 1.0f});
    magnetic(BoardTemplates::TRACTOR_BEAM, false, {0.25f, 0.45f, 1.0f, 0.35f}, {0.7f, 0.8f, 1.0f, 1.0f});
}

}  // namespace

void BoardTemplates::Register(SceneRuntime& runtime) {
    BoardAssets::RegisterTemplates(runtime);
    for (const char* tile :
         {BoardAssets::PLAIN_TILE, BoardAssets::SHOP_TILE, BoardAssets::ONE_BELT_TILE,
          BoardAssets::ONE_BELT_RIGHT_TILE, BoardAssets::ONE_BELT_LEFT_TILE, BoardAssets::TWO_BELT_TILE,
          BoardAssets::TWO_BELT_RIGHT_TILE, BoardAssets::TWO_BELT_LEFT_TILE, BoardAssets::PIT_TILE,
          BoardAssets::VOID_TILE, BoardAssets::GEAR_LEFT_TILE, BoardAssets::GEAR_RIGHT_TILE})
        AddTo<TileGraphics>(runtime, tile);
    // The plain tile's floor texture is one picture, not a sheet of cells.
    AddTo<ChangeUVCoord>(runtime, BoardAssets::PLAIN_TILE);
    AddTo<WallGraphics>(runtime, BoardAssets::THIN_WALL);
    AddTo<WallGraphics>(runtime, BoardAssets::SIDE_WALL);
    AddTo<LaserTurret>(runtime, BoardAssets::WALL_MOUNTED_LASER);
    AddTo<Pusher>(runtime, BoardAssets::WALL_MOUNTED_PUSHER);
    AddTo<FlagPoleGraphics>(runtime, BoardAssets::CHECKPOINT_FLAG_POLE);
    AddTo<AntennaGraphics>(runtime, BoardAssets::ANTENNA_TOWER);
    AddTo<OffBoardTrigger>(runtime, BoardAssets::BOARD_COLLIDER);
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        AddTo<PawnGraphics>(runtime, (BoardAssets::PAWN_GRAPHICS + std::to_string(model)).c_str());
    EffectAssets::RegisterTemplates(runtime);
    MarkerTemplates::Register(runtime);
    LaserHead(runtime);
    AntennaDish(runtime);
    FlagPole(runtime);
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        Robot(runtime, BoardAssets::PAWN_GRAPHICS + std::to_string(model));
    ShotTemplates(runtime);
    SceneryTemplates::Register(runtime);
}

}  // namespace gs
