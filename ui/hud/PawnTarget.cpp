/*
 * Keeps a marker over a point of the board and turns a press on it into a chosen weapon. Init
 * stores what is marked and leaves the pulse off; Activate must follow before a press has any
 * effect. The press makes the weapon row and starts SelectItem, which polls the row each frame and
 * writes selectedItem, the field WaitForSelection waits on. Place runs at Init, when a row opens
 * and in every LateUpdate, so marker and row stay together.
 */
#include "ui/hud/PawnTarget.h"

#include <algorithm>

#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/PawnTargetGroup.h"
#include "view/Controller.h"
#include "widgets/CardSymbol.h"
#include "widgets/ColorConversion.h"

namespace gs {

namespace {

// Every channel, alpha included, brightened by half and capped.
std::uint32_t Brightened(std::uint32_t color) {
    // A channel of 128 becomes 192; 200 would give 300 and stops at 255, so nothing spills into
    // the next byte.
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t channel = (color >> shift) & 0xFFu;
        result |= std::min<std::uint32_t>(255u, channel * 3u / 2u) << shift;
    }
    return result;
}

}  // namespace

// Copies only the template's set-up. The row, the weapons, the choice and the active state start
// fresh, so even a copy of an opened marker begins closed.
PawnTarget::PawnTarget(const PawnTarget& other)
    : CopyableComponent<PawnTarget, GeneralUiElement>(other),
      spaceBetweenTargetAndGroup(other.spaceBetweenTargetAndGroup),
      offset(other.offset),
      targetParentTransform(other.targetParentTransform),
      targetMarker(other.targetMarker),
      scaler(other.scaler) {}

void PawnTarget::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(targetParentTransform);
    map.Remap(targetMarker);
    map.Remap(scaler);
}

void PawnTarget::Init(const std::string& pawn, const std::string& shooter, glm::vec3 position,
                      std::vector<const Weapon*> reaching, std::uint32_t color, bool canPress) {
    pawnUid = pawn;
    shooterUid = shooter;
    followed = position;
    weapons = std::move(reaching);
    clickable = canPress;
    if (GeneralImage* marker = targetMarker.Get()) {
        if (SceneObject* copy = Runtime().Instantiate(HudTemplates::TARGET_SYMBOL, &marker->Object())) {
            if (CardSymbol* symbol = copy->GetComponent<CardSymbol>()) {
                symbol->EnableThinOutline(true);
                symbol->SetColor(Brightened(color));
            }
        }
        // The mask keeps the lower three bytes and cuts the top one down to the bits of 0x60, so
        // 255 becomes 96. The symbol made above keeps its full colour.
        marker->SetColor(Brightened(color) & 0x60FFFFFFu);
    }
    if (scaler) scaler->SetEnabled(false);
    // Placed at once, because SortTargetIndicators reads the anchored y and may be called before
    // the first LateUpdate.
    Place();
}

void PawnTarget::Activate() {
    isActive = true;
    if (scaler) scaler->SetEnabled(true);
    // The last sibling is drawn on top. A later SortTargetIndicators reorders the markers and can
    // undo this.
    Object().SetSiblingIndex(Object().Parent() ? Object().Parent()->ChildCount() - 1 : 0);
}

void PawnTarget::OnPointerDown(PointerEventData& event) {
    if (clickable) ActivateTargetSelection(event.pointerId);
}

void PawnTarget::ActivateTargetSelection(int pointer) {
    // One row per marker. SelectItem leaves the row in place after a choice, so further presses do
    // nothing as long as it lives.
    if (!isActive || targetGroup) return;
    SceneObject* copy = Runtime().Instantiate(HudTemplates::TARGET_GROUP, &Object());
    PawnTargetGroup* group = copy ? copy->GetComponent<PawnTargetGroup>() : nullptr;
    if (!group) return;
    group->Init(weapons, pointer);
    targetGroup = Handle<PawnTargetGroup>(group);
    Place();
    StartRoutine(SelectItem());
}

Routine PawnTarget::SelectItem() {
    Handle<PawnTarget> self(this);
    while (self && self->targetGroup) {
        const int index = self->targetGroup->GetItemIndex();
        if (index >= 0 && index < static_cast<int>(self->weapons.size())) {
            ScreenSounds::Play(ScreenSounds::Sound::WEAPON_SELECT_CONFIRM, 1.0f);
            self->selectedItem = self->weapons[static_cast<size_t>(index)];
            co_return;
        }
        co_await NextFrame();
    }
}

Routine PawnTarget::WaitForSelection(std::function<void()> callback) {
    Handle<PawnTarget> self(this);
    while (self && !self->selectedItem) co_await NextFrame();
    if (self && callback) callback();
}

void PawnTarget::MinimizeAppearance() {
    Object().SetLocalScale(glm::vec3(0.3f));
}

void PawnTarget::NormalAppearance() {
    Object().SetLocalScale(glm::vec3(1.0f));
}

void PawnTarget::LateUpdate() {
    Place();
}

void PawnTarget::OnDestroy() {
    if (PawnTargetGroup* group = targetGroup.Get()) Runtime().Destroy(group->Object());
}

void PawnTarget::Place() {
    CameraComponent* camera = Controller::MainCamera();
    const RectTransform* parent = rect ? rect->ParentRectTransform() : nullptr;
    if (!camera || !parent) return;
    const Camera& view = camera->Synced();
    const glm::vec3 screen = view.WorldToScreenPoint(followed + offset);
    const glm::vec2 pixels = glm::vec2(view.PixelSize());
    const glm::vec2 size = parent->Size();
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    // Pixels become canvas units by proportion: pixel 960 of 1920 on a canvas 1280 wide gives x =
    // 640.
    SetPosition(screen.x / pixels.x * size.x, screen.y / pixels.y * size.y);
    // A factor of 1 gives s = 0 and the base sizes. A factor of 0.5 gives s = 0.5: the graphic is
    // scaled by 1.5, the row by 1.15, and the space is 40 plus the base distance, 160 with the
    // default of 120.
    const float s = 1.0f - Controller::GetFovScaleFactor();
    if (targetParentTransform) targetParentTransform->Object().SetLocalScale(glm::vec3(1.0f + s));
    if (PawnTargetGroup* group = targetGroup.Get()) {
        group->Object().SetLocalScale(glm::vec3(1.0f + 0.3f * s));
        group->SetAnchoredPosition(GetPosition(), size, 80.0f * s + spaceBetweenTargetAndGroup);
    }
}

}  // namespace gs
