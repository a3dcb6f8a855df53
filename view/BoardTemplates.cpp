#include "view/BoardTemplates.h"

#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/BoardAssets.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneRuntime.h"
#include "view/AntennaGraphics.h"
#include "view/ChangeUVCoord.h"
#include "view/Explosion.h"
#include "view/FlagPoleGraphics.h"
#include "view/Laser.h"
#include "view/Laser2.h"
#include "view/LaserTurret.h"
#include "view/MagneticRay.h"
#include "view/OffBoardTrigger.h"
#include "view/PawnGraphics.h"
#include "view/Pusher.h"
#include "view/SceneryTemplates.h"
#include "view/TileGraphics.h"
#include "view/WallGraphics.h"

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
    ShotTemplates(runtime);
    SceneryTemplates::Register(runtime);
}

}  // namespace gs
