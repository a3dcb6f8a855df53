/*
 * Runs the antenna's pointing show as coroutines spread over many frames. Setup stores the robots
 * and timings beforehand; AnimateGraphics_local then halts the idle spinner and awaits Point,
 * which awaits ShowRay once per robot it points at. Since objects can vanish between frames, the
 * routines hold handles and test them after waiting.
 */
#include "view/AntennaGraphics.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "assets/BoardAssets.h"
#include "model/Board.h"
#include "model/Pawn.h"
#include "model/Utility.h"
#include "model/UtilityMotion.h"
#include "model/Vector.h"
#include "platform/core/Clock.h"
#include "platform/render/LineRendererComponent.h"
#include "platform/render/Material.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "view/PawnGraphics.h"
#include "view/PrefabManager.h"
#include "view/ViewSounds.h"
#include "widgets/UiObjectSpinner.h"

namespace gs {

void AntennaGraphics::Setup(float rotationSpeed_, float rayTime_, float raySpeed_,
                            std::vector<const Pawn*> pawns_) {
    rotationSpeed = rotationSpeed_;
    rayTime = rayTime_;
    raySpeed = raySpeed_;
    pawns = std::move(pawns_);
}

void AntennaGraphics::Setup(float rotationSpeed_, float rayTime_, float raySpeed_,
                            const std::vector<Pawn*>& pawns_, const Board& board) {
    std::vector<Pawn*> sorted = board.SortPawnsByPriority(pawns_);
    Setup(rotationSpeed_, rayTime_, raySpeed_, std::vector<const Pawn*>(sorted.begin(), sorted.end()));
}

SceneObject* AntennaGraphics::Dish() {
    // The child is looked up by name on first use and kept in a handle; while none is found, each
    // call searches again.
    if (!dishBase) dishBase = Object().FindChild(BoardAssets::DISH);
    return dishBase.Get();
}

float AntennaGraphics::DishAngle() {
    SceneObject* dish = Dish();
    return dish ? Utility::AngleInterval360(dish->LocalEulerAngles().y) : 0.0f;
}

float AntennaGraphics::TargetAngle(const Pawn& target) {
    // The antenna's world position is rounded to its cell, so the angle runs from cell to cell,
    // and FACING_YAW shifts it to the dish's own zero direction.
    glm::vec3 at = Object().Position();
    Vector cell(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.z)));
    Vector toward(target.position.x - cell.x, target.position.z - cell.z);
    return toward.Angle() + BoardAssets::FACING_YAW;
}

void AntennaGraphics::RemapReferences(const CloneMap& map) {
    Graphics::RemapReferences(map);
    map.Remap(dishBaseSpinner);
}

Routine AntennaGraphics::AnimateGraphics_local() {
    Handle<AntennaGraphics> self(this);
    if (dishBaseSpinner) dishBaseSpinner->SetEnabled(false);
    co_await Point();
    // The handle is tested first, because dishBaseSpinner belongs to this component and cannot be
    // read once it is gone.
    if (self && dishBaseSpinner) dishBaseSpinner->SetEnabled(true);
}

Routine AntennaGraphics::Point() {
    Handle<AntennaGraphics> self(this);
    // Walks a copy, so a Setup call during the run cannot upset the loop. The pawns themselves are
    // not owned and must outlive the run.
    const std::vector<const Pawn*> order = pawns;
    for (const Pawn* pawn : order) {
        if (!self) co_return;
        if (!pawn || !pawn->IsAlive() || pawn->isPoweredDown) continue;
        SceneObject* dish = Dish();
        if (!dish) co_return;
        // Takes the shorter way round: from 350 to 10 degrees the raw difference of -340 becomes a
        // turn of 20.
        float turn = Utility::AngleInterval180(TargetAngle(*pawn) - DishAngle());
        // A speed of zero or less gives a time of 0 instead of a division by zero; otherwise 90
        // degrees at 180 per second take half a second.
        float time = rotationSpeed > 0.0f ? std::fabs(turn) / rotationSpeed : 0.0f;
        Utility::SInterp interpolator(turn, time);
        while (!interpolator.IsFinished()) {
            // The interpolator's value is added to the present yaw, so it is an increment and not
            // an absolute angle.
            float step = interpolator.GetValue();
            if (!self || !dishBase) co_return;
            glm::vec3 euler = dishBase->LocalEulerAngles();
            euler.y += step;
            dishBase->SetLocalEulerAngles(euler);
            co_await NextFrame();
        }
        {
            // The inner block limits the sound's lifetime to this ray, so it has ended before the
            // dish turns to the next robot.
            ViewSounds::ScopedRepeat raySound(Object(), ViewSounds::Effect::ANTENNA_RAY, RAY_SOUND_KEY, 0.4f,
                                              1.0f);
            co_await ShowRay(*pawn);
        }
    }
}

Routine AntennaGraphics::ShowRay(const Pawn& target) {
    PrefabManager* prefabs = PrefabManager::Instance();
    SceneObject* dish = Dish();
    SceneObject* ray = nullptr;
    if (prefabs && dish && !prefabs->effects.dishTargetRay.empty())
        ray = Object().Runtime().Instantiate(prefabs->effects.dishTargetRay, dish);
    Handle<SceneObject> line(ray);
    std::shared_ptr<Material> material;
    if (LineRendererComponent* renderer = ray ? ray->GetComponent<LineRendererComponent>() : nullptr) {
        // Aims at the model where it stands now, or at the logical cell if the pawn has no
        // graphics; the end point is raised by 1.5 units.
        glm::vec3 to = target.graphics ? target.graphics->Object().Position() : target.position.AsVector3();
        renderer->line.useWorldSpace = true;
        renderer->line.positions = {dish->Position(), to + glm::vec3(0.0f, 1.5f, 0.0f)};
        if (renderer->line.material) {
            // The ray gets its own material copy, so scrolling its texture leaves other users of
            // the template's material alone.
            material = renderer->line.material->Instantiate();
            renderer->line.material = material;
        }
    }
    // The ray's texture runs along it while it shines.
    const double start = Clock::Current().Time();
    // The wait runs its full time even when no ray could be made, which keeps the pace of the show
    // the same.
    while (Clock::Current().Time() - start < rayTime) {
        if (material)
            material->SetMainTextureOffset(
                {static_cast<float>(Clock::Current().Time() - start) * -raySpeed, 0.0f});
        co_await NextFrame();
    }
    // The ray hangs under the dish and may have been destroyed with it; the handle then yields
    // null.
    if (SceneObject* shown = line.Get()) shown->Runtime().DestroyImmediate(*shown);
}

}  // namespace gs
