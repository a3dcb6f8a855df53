/*
 * Makes the target markers as children of its own object and tracks them through handles, so one
 * destroyed elsewhere is skipped, not followed. CreateTargetIndicator appends to the list that the
 * other methods walk. SortTargetIndicators works on the heights the markers have when it is
 * called, so it has to be called again once they move or new ones are made.
 */
#include "ui/hud/PawnTargetCanvas.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/PawnTarget.h"

namespace gs {

namespace {
Handle<PawnTargetCanvas> published;
}  // namespace

PawnTargetCanvas* PawnTargetCanvas::instance() {
    return published.Get();
}

void PawnTargetCanvas::Awake() {
    // The layer already published stays; the flag keeps the duplicate's OnDestroy from clearing
    // its handle.
    if (published && published.Get() != this) {
        duplicate = true;
        Runtime().Destroy(Object());
        return;
    }
    published = Handle<PawnTargetCanvas>(this);
}

void PawnTargetCanvas::OnDestroy() {
    if (!duplicate && published.Get() == this) published.Reset();
}

PawnTarget* PawnTargetCanvas::CreateTargetIndicator(const std::string& pawn, const std::string& shooter,
                                                    glm::vec3 position, std::vector<const Weapon*> weapons,
                                                    std::uint32_t color, bool clickable) {
    SceneObject* copy = Runtime().Instantiate(HudTemplates::TARGET_MARKER, &Object());
    PawnTarget* marker = copy ? copy->GetComponent<PawnTarget>() : nullptr;
    // A missing template, or one without a PawnTarget, gives null and leaves the list unchanged.
    if (!marker) return nullptr;
    marker->Init(pawn, shooter, position, std::move(weapons), color, clickable);
    targetIndicators.emplace_back(marker);
    return marker;
}

void PawnTargetCanvas::ClearTargetIndicators() {
    for (const Handle<PawnTarget>& marker : targetIndicators)
        if (marker) Runtime().Destroy(marker->Object());
    targetIndicators.clear();
}

void PawnTargetCanvas::ClearTargetIndicator(PawnTarget& indicator) {
    // The entry goes first, while the indicator still exists to make the matching handle from.
    std::erase(targetIndicators, Handle<PawnTarget>(&indicator));
    Runtime().Destroy(indicator.Object());
}

std::vector<PawnTarget*> PawnTargetCanvas::IndicatorsOf(const std::string& shooter) const {
    std::vector<PawnTarget*> markers;
    for (const Handle<PawnTarget>& marker : targetIndicators)
        if (marker && marker->shooterUid == shooter) markers.push_back(marker.Get());
    return markers;
}

void PawnTargetCanvas::SortTargetIndicators() {
    std::vector<PawnTarget*> order;
    for (const Handle<PawnTarget>& marker : targetIndicators)
        if (marker) order.push_back(marker.Get());
    std::stable_sort(order.begin(), order.end(), [](const PawnTarget* a, const PawnTarget* b) {
        return a->yScreenPosition() < b->yScreenPosition();
    });
    // Each goes to the front in turn: the one lowest on screen ends up drawn last.
    std::vector<std::string> seen;
    // With A at y 100, B at 300 and C at 200 the loop runs A, C, B and leaves the siblings as B,
    // C, A. If A and B mark the same robot, A is met first and keeps full size, while B shrinks to
    // 0.3.
    for (PawnTarget* marker : order) {
        marker->Object().SetSiblingIndex(0);
        if (std::find(seen.begin(), seen.end(), marker->pawnUid) == seen.end()) {
            seen.push_back(marker->pawnUid);
            marker->NormalAppearance();
        } else {
            marker->MinimizeAppearance();
        }
    }
}

}  // namespace gs
