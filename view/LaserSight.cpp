/*
 * Keeps an aiming beam ended at whatever stands in its way while casting as seldom as it can. In
 * LateUpdate a shown sight compares this frame's boxes of the movers with those it saw last, and
 * casts only when one has crossed its line, the sight itself has moved or a new cast was asked
 * for. The mover list, the boxes and the invalidation count are shared between sights; what a
 * sight saw last is its own. A mover has to be tracked for its movement to be noticed.
 */
#include "view/LaserSight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/render/LineRendererComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "view/Laser.h"
#include "view/PrefabManager.h"
#include "view/ShortAnimation.h"

namespace gs {
namespace {

// The objects that report themselves as movers, and a count that goes up with
// every call of InvalidateAll.
std::vector<Handle<SceneObject>>& Movers() {
    static std::vector<Handle<SceneObject>> movers;
    return movers;
}
uint64_t invalidations = 0;

// The world box round every drawn mesh of a mover; none when nothing of it shows.
std::optional<Bounds> BoxOf(SceneObject& mover) {
    std::optional<Bounds> box;
    if (!mover.ActiveInHierarchy()) return box;
    mover.ForEachInTree(
        [&](SceneObject& part) {
            const MeshRenderer* renderer = part.GetComponent<MeshRenderer>();
            const MeshFilter* filter = part.GetComponent<MeshFilter>();
            // A part without a live renderer or a mesh adds nothing, so a mover whose parts are
            // all hidden has no box and counts as gone.
            if (!renderer || !renderer->IsActiveAndEnabled() || !filter || !filter->SharedMesh()) return;
            const Bounds bounds = filter->SharedMesh()->GetBounds().Transformed(part.LocalToWorldMatrix());
            if (!box) {
                box = bounds;
            } else {
                // Two opposite corners are enough to take in the whole of an axis-aligned box.
                box->Encapsulate(bounds.Min());
                box->Encapsulate(bounds.Max());
            }
        },
        false);
    return box;
}

// Whether the ray from `origin` along the unit `direction` meets the box.
bool Crosses(const Bounds& box, const glm::vec3& origin, const glm::vec3& direction) {
    // The ray is inside the box between its last entry and its first exit. With `near` starting at
    // 0, boxes behind are refused: for z from 4 to 6, seen from 0 along +z, the span is 4 to 6;
    // along -z the distances are -6 to -4, so `near` stays 0, `far` becomes -4 and the test fails.
    float near = 0.0f, far = std::numeric_limits<float>::infinity();
    const glm::vec3 low = box.Min(), high = box.Max();
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces, where dividing would give no usable distance: the origin
        // itself must lie between them.
        if (std::abs(direction[axis]) < 1e-8f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        // Along a negative direction the high face is met first.
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    return true;
}

// The boxes of this frame's movers of a runtime, worked out once a frame for all the sights.
struct MoverBoxes {
    const SceneRuntime* runtime = nullptr;
    int64_t frame = -1;
    std::vector<std::pair<const SceneObject*, Bounds>> boxes;
};

// Holds one runtime at a time: a sight of another runtime rebuilds it.
MoverBoxes cache;

const std::vector<std::pair<const SceneObject*, Bounds>>& BoxesNow(const SceneRuntime& runtime) {
    if (cache.runtime == &runtime && cache.frame == runtime.FrameCount()) return cache.boxes;
    cache.runtime = &runtime;
    cache.frame = runtime.FrameCount();
    cache.boxes.clear();
    for (const Handle<SceneObject>& handle : Movers()) {
        SceneObject* mover = handle.Get();
        // The mover list spans runtimes, so those of other scenes are left out here.
        if (!mover || &mover->Runtime() != &runtime) continue;
        if (const std::optional<Bounds> box = BoxOf(*mover)) cache.boxes.emplace_back(mover, *box);
    }
    return cache.boxes;
}

// Sizes are compared as well as centres, since a mover turning on the spot can change its box
// without shifting its centre.
bool SameBox(const Bounds& a, const Bounds& b) {
    return glm::all(glm::lessThan(glm::abs(a.center - b.center), glm::vec3(1e-5f))) &&
           glm::all(glm::lessThan(glm::abs(a.extents - b.extents), glm::vec3(1e-5f)));
}

}  // namespace

void LaserSight::Track(SceneObject& mover) {
    // The boxes may already be worked out for this frame; dropping them lets the newcomer count at
    // once.
    cache.runtime = nullptr;
    std::vector<Handle<SceneObject>>& movers = Movers();
    // Clearing out dead handles here keeps destroyed movers from piling up in the list.
    std::erase_if(movers, [](const Handle<SceneObject>& handle) { return !handle; });
    for (const Handle<SceneObject>& handle : movers)
        if (handle.Get() == &mover) return;
    movers.emplace_back(&mover);
}

void LaserSight::Untrack(SceneObject& mover) {
    cache.runtime = nullptr;
    std::erase_if(Movers(),
                  [&](const Handle<SceneObject>& handle) { return !handle || handle.Get() == &mover; });
}

void LaserSight::InvalidateAll() {
    // Each sight compares this count with the one it last cast at, so no list of sights is needed.
    ++invalidations;
}

void LaserSight::Start() {
    const float length = glm::length(direction);
    // A direction too short to normalise becomes zero, which avoids dividing by nearly nothing.
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    const PrefabManager* registry = PrefabManager::Instance();
    const std::string first = registry ? registry->effects.laserSight1 : "laserSight1";
    const std::string second = registry ? registry->effects.laserSight2 : "laserSight2";
    for (auto [name, line] : {std::pair{&first, &line1}, std::pair{&second, &line2}}) {
        // An empty name leaves that line unset; the loops over the lines check for it.
        if (name->empty()) continue;
        if (SceneObject* copy = Runtime().Instantiate(*name, &Object()))
            *line = copy->GetComponent<LineRendererComponent>();
    }
    epoch = invalidations;
    // Enable may have been called before the lines existed, so the remembered state is applied to
    // them now.
    Enable(shown);
}

void LaserSight::Enable(bool status) {
    shown = status;
    for (const Handle<LineRendererComponent>& line : {line1, line2})
        if (line) line->Object().SetActive(status);
    // A hidden sight skips LateUpdate, so its end and the boxes it saw may be stale when it shows
    // again.
    if (status) dirty = true;
}

glm::vec3 LaserSight::End() const {
    return end;
}

bool LaserSight::SomethingCrossed(const glm::vec3& origin, const glm::vec3& unit) {
    std::vector<Seen> now;
    for (const auto& [mover, box] : BoxesNow(Runtime())) now.push_back({mover, box});
    bool crossed = false;
    // Gone or moved: the old box, and the new one, may have stood in the way.
    for (const Seen& before : seen) {
        auto after =
            std::find_if(now.begin(), now.end(), [&](const Seen& s) { return s.mover == before.mover; });
        // A mover that stands still, even in the line, changes nothing and needs no new cast.
        if (after != now.end() && SameBox(after->box, before.box)) continue;
        if (Crosses(before.box, origin, unit) || (after != now.end() && Crosses(after->box, origin, unit)))
            crossed = true;
    }
    // Come.
    for (const Seen& after : now) {
        const bool known =
            std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.mover == after.mover; });
        if (!known && Crosses(after.box, origin, unit)) crossed = true;
    }
    // Renewed whether or not anything crossed, so that the next look starts from here. The kept
    // pointers are only compared, never followed, as a mover may be gone by then.
    seen = std::move(now);
    return crossed;
}

void LaserSight::Cast(const glm::vec3& origin, const glm::vec3& unit) {
    ++casts;
    const std::optional<glm::vec3> hit =
        Laser::FirstHit(Object(), origin, unit, ShortAnimation::ShootingMask());
    // The end is kept in world space; each line gets it in its own frame below.
    end = hit ? *hit : origin + unit * REACH;
    for (const Handle<LineRendererComponent>& line : {line1, line2})
        if (line) Laser::SetBeamEnd(*line, line->Object().InverseTransformPoint(end));
}

void LaserSight::LateUpdate() {
    if (!shown) return;
    const glm::vec3 origin = Object().Position();
    const glm::vec3 unit = Object().TransformDirection(direction);
    // The last origin and direction are renewed only by a cast, so drifts too small to count in
    // one frame add up until they pass 1e-5 on some axis.
    const bool moved = glm::any(glm::greaterThan(glm::abs(origin - lastOrigin), glm::vec3(1e-5f))) ||
                       glm::any(glm::greaterThan(glm::abs(unit - lastDirection), glm::vec3(1e-5f)));
    // Called before the early return, even when a cast is due anyway, because it also renews
    // `seen`.
    const bool crossed = SomethingCrossed(origin, unit);
    if (!dirty && !moved && !crossed && epoch == invalidations) return;
    dirty = false;
    epoch = invalidations;
    lastOrigin = origin;
    lastDirection = unit;
    Cast(origin, unit);
}

}  // namespace gs
