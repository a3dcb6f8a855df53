/*
 * Keeps a list of robot badges on a screen canvas and moves them to follow their robots. Awake
 * claims the static instance and installs the PawnBadges hooks, through which badges are created
 * and cleared without a direct reference to the canvas. CreatePawnInfo links badge and robot both
 * ways and adds the badge to pawnInfoList. LateUpdate then runs PlaceBadges, which drops dead
 * handles, sorts the rest by distance and sets draw order, position and size.
 */
#include "ui/PawnInfoCanvas.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "model/Pawn.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GraphicRaycaster.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/PawnInfo.h"
#include "view/PawnBadges.h"
#include "view/PawnGraphics.h"
#include "view/ShortAnimation.h"
#include "widgets/UiSounds.h"

namespace gs {

Handle<PawnInfoCanvas> PawnInfoCanvas::instance;

// The camera handle and onTap are not carried over either: PlaceBadges looks the camera up again,
// and onTap has to be set on the copy.
PawnInfoCanvas::PawnInfoCanvas(const PawnInfoCanvas& other)
    : CopyableComponent<PawnInfoCanvas, GeneralUiElement>(other),
      pawnInfoPrefab(other.pawnInfoPrefab),
      pawnGraphicsOffsetFactor(other.pawnGraphicsOffsetFactor),
      referenceSize(other.referenceSize) {}

void PawnInfoCanvas::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(mainCamera);
}

PawnInfoCanvas* PawnInfoCanvas::Instance() {
    return instance.Get();
}

PawnInfoCanvas& PawnInfoCanvas::Create(SceneRuntime& runtime, SceneObject* parent, int sortingOrder) {
    SceneObject& object = runtime.CreateObject("PawnInfoCanvas", parent);
    object.layer = BoardLayers::PAWN_INFO;
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    object.AddComponent<GraphicRaycaster>();
    return object.AddComponent<PawnInfoCanvas>();
}

void PawnInfoCanvas::Awake() {
    GeneralUiElement::Awake();
    // A second canvas leaves before it touches the instance or the hooks, so the first one keeps
    // both.
    if (instance && instance.Get() != this) {
        Log::Warning("PawnInfoCanvas: a second badge canvas goes");
        Runtime().Destroy(Object());
        return;
    }
    instance = Handle<PawnInfoCanvas>(this);
    mainCamera = CameraComponent::Main(Runtime());
    // The hooks look the canvas up at each call instead of capturing it, so a call after its
    // destruction does nothing.
    PawnBadges::Install({[](Pawn& pawn) {
                             if (PawnInfoCanvas* canvas = Instance()) canvas->CreatePawnInfo(pawn);
                         },
                         [] {
                             if (PawnInfoCanvas* canvas = Instance()) canvas->DestroyAllObjects();
                         }});
}

void PawnInfoCanvas::OnDestroy() {
    // A rejected second canvas is destroyed too; without this test it would take the live canvas's
    // instance and hooks with it.
    if (instance.Get() != this) return;
    instance.Reset();
    PawnBadges::Uninstall();
}

PawnInfo* PawnInfoCanvas::CreatePawnInfo(Pawn& pawn) {
    SceneObject* copy = Runtime().Instantiate(pawnInfoPrefab, &Object());
    PawnInfo* badge = copy ? copy->GetComponent<PawnInfo>() : nullptr;
    if (!badge) {
        Log::Warning("PawnInfoCanvas: no badge template " + pawnInfoPrefab);
        if (copy) Runtime().Destroy(*copy);
        return nullptr;
    }
    badge->Init(pawn);
    // PlaceBadges reads the world position from this handle and skips a badge while it is empty.
    if (pawn.graphics) badge->model = &pawn.graphics->Object();
    const Pawn* robot = &pawn;
    const Handle<PawnInfoCanvas> self(this);
    // onTap is read at the moment of the tap, so it may be set after the badges exist. The robot
    // is held by plain pointer and must outlive its badge's taps.
    badge->SetCallback([self, robot] {
        UiSounds::PlayUiClick();
        if (self && self->onTap) self->onTap(*robot);
    });
    pawnInfoList.emplace_back(badge);
    pawn.info = badge;
    return badge;
}

void PawnInfoCanvas::DestroyAllObjects() {
    for (const Handle<PawnInfo>& badge : pawnInfoList)
        if (PawnInfo* live = badge.Get()) Runtime().DestroyImmediate(live->Object());
    pawnInfoList.clear();
    Log::Info("All health bars destroyed");
}

void PawnInfoCanvas::SetActiveRaycaster(bool on) {
    for (const Handle<PawnInfo>& badge : pawnInfoList)
        if (PawnInfo* live = badge.Get())
            if (GraphicRaycaster* raycaster = live->raycaster.Get()) raycaster->SetEnabled(on);
}

PawnInfo* PawnInfoCanvas::Find(const Pawn& pawn) const {
    for (const Handle<PawnInfo>& badge : pawnInfoList)
        if (PawnInfo* live = badge.Get(); live && live->pawn == &pawn) return live;
    return nullptr;
}

void PawnInfoCanvas::LateUpdate() {
    PlaceBadges();
}

void PawnInfoCanvas::PlaceBadges() {
    // This has to come first: the loop below uses each handle's badge without testing it.
    std::erase_if(pawnInfoList, [](const Handle<PawnInfo>& badge) { return !badge; });
    if (!mainCamera) mainCamera = CameraComponent::Main(Runtime());
    CameraComponent* camera = mainCamera.Get();
    if (!camera) return;
    const SceneObject& eye = camera->Object();
    const glm::vec3 from = eye.Position();

    // Farther robots' badges first, so that nearer ones are drawn over them.
    struct Entry {
        PawnInfo* badge;
        glm::vec3 at;
        float distance;
    };
    std::vector<Entry> order;
    for (const Handle<PawnInfo>& handle : pawnInfoList) {
        PawnInfo* badge = handle.Get();
        const SceneObject* model = badge->model.Get();
        if (!model) continue;
        const glm::vec3 at = model->Position();
        const glm::vec3 d = at - from;
        // The squared distance sorts the same way as the distance and needs no square root.
        order.push_back({badge, at, glm::dot(d, d)});
    }
    // A stable sort keeps equally distant badges in list order, so they don't trade places from
    // frame to frame.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.distance > b.distance; });

    const glm::vec3 view = eye.Forward();
    const glm::vec3 right = eye.Right();
    for (size_t rank = 0; rank < order.size(); ++rank) {
        PawnInfo& badge = *order[rank].badge;
        // Later siblings are drawn on top. Squared distances 9, 25 and 4 sort to 25, 9, 4 with
        // ranks 0, 1, 2, leaving the nearest uppermost.
        badge.Object().SetSiblingIndex(int(rank));
        // The view's height part is dropped, so the anchor stays level with the model. With a
        // factor of -1.14 and a view of (0, -0.6, 0.8) it moves by (0, 0, -0.912).
        const glm::vec3 anchor = order[rank].at + pawnGraphicsOffsetFactor * glm::vec3(view.x, 0.0f, view.z);
        const glm::vec3 point = camera->WorldToScreenPoint(anchor);
        // The two points lie two world units apart, so half their span is the pixels per unit at
        // this depth. With left at 400 and rightX at 600 that is 100; over a reference width of
        // 200 the scale is 0.5 and the badge measures 100 by 125.
        const float left = camera->WorldToScreenPoint(anchor - right).x;
        const float rightX = camera->WorldToScreenPoint(anchor + right).x;
        // Behind the camera a badge shows nothing.
        const float scale = point.z > 0.0f ? (rightX - left) * 0.5f / referenceSize.x : 0.0f;
        badge.SetPosition(point.x, point.y);
        if (SceneObject* items = badge.scalableItemsParent.Get()) items->SetLocalScale(glm::vec3(scale));
        badge.SetSize(referenceSize * scale);
    }
}

}  // namespace gs
