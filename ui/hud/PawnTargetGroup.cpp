/*
 * Shows a row of weapon symbols and reads one pointer to find which of them is chosen. Init builds
 * the slots in the order of the weapons, so an index into items is also the index of a weapon.
 * GetItemIndex is a small state machine to be called once per frame: it adds up hold time, moves
 * the highlight to the nearest symbol and reports an index only on release. SetAnchoredPosition
 * keeps the row on the canvas as its marker moves.
 */
#include "ui/hud/PawnTargetGroup.h"

#include <glm/glm.hpp>

#include "model/Equipment.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "ui/hud/HudTemplates.h"
#include "ui/hud/ScreenPointer.h"
#include "widgets/GeneralColors.h"

namespace gs {

PawnTargetGroup::PawnTargetGroup(const PawnTargetGroup& other)
    : CopyableComponent<PawnTargetGroup, GeneralUiElement>(other),
      itemSize(other.itemSize),
      targetItemParent(other.targetItemParent),
      selection(other.selection),
      selectionShadow(other.selectionShadow) {}

void PawnTargetGroup::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(targetItemParent);
    map.Remap(selection);
    map.Remap(selectionShadow);
}

void PawnTargetGroup::Init(const std::vector<const Weapon*>& weapons, int pointer) {
    pointerId = pointer;
    // Movement of the opening press is measured from here, to tell a drag from a tap.
    mouseDownStartPosition = ScreenPointer::Position(pointer);
    EnableSelection(false);
    const int count = static_cast<int>(weapons.size());
    SetSize(float(count * itemSize), float(itemSize));
    SceneObject* parent = targetItemParent ? &targetItemParent->Object() : &Object();
    for (int i = 0; i < count; ++i) {
        SceneObject* slot = Runtime().Instantiate(HudTemplates::TARGET_ITEM, parent);
        if (!slot) continue;
        if (GeneralUiElement* element = slot->GetComponent<GeneralUiElement>())
            element->SetPosition(CalculateItemPosition(i, count), 0.0f);
        const std::string symbolName(weapons[static_cast<size_t>(i)]->GetCardSymbol());
        SceneObject* copy = Runtime().Instantiate(symbolName, slot);
        CardSymbol* symbol = copy ? copy->GetComponent<CardSymbol>() : nullptr;
        if (!symbol) {
            Log::Warning("PawnTargetGroup: no symbol " + symbolName);
            // The empty entry keeps the symbols after it at their weapons' indices; NearestItem
            // passes over it.
            items.emplace_back();
            continue;
        }
        symbol->SetColor(GeneralColors::offWhite);
        symbol->SetSizeSmall();
        items.emplace_back(symbol);
    }
}

float PawnTargetGroup::CalculateItemPosition(int index, int count) const {
    // Centred on zero: with an item size of 80, three items lie at -80, 0 and 80, and two at -40
    // and 40.
    return (float(index) - float(count - 1) / 2.0f) * float(itemSize);
}

void PawnTargetGroup::SetAnchoredPosition(glm::vec2 position, glm::vec2 referenceSize, float space) {
    const glm::vec3 scale = Object().LocalScale();
    const float k = float(itemSize);
    const float n = float(items.size());
    const float w = n * k * scale.x / 2.0f;
    const float margin = k * scale.x / 4.0f;
    float shiftX = 0.0f;
    // The row's centre is shifted from the marker just enough to fit. Three items of 80 at scale 1
    // give w = 120 and margin = 20, so a marker at x = 100 has left = -40 and the row moves 40 to
    // the right. The left edge is tested first and wins when the row is too wide for both.
    const float left = std::max(position.x, 0.0f) - w - margin;
    if (left < 0.0f) {
        shiftX = -left;
    } else {
        const float right = std::min(position.x, referenceSize.x) + w + margin;
        if (right > referenceSize.x) shiftX = referenceSize.x - right;
    }
    const float reach = k * scale.y / 2.0f + space;
    const float top = std::min(position.y, referenceSize.y) + reach;
    float y = space;
    // Above the marker if it fits, lowered a little if it nearly fits, else below. With items of
    // 80, space 120 and a canvas 720 high, reach is 160: a marker at y = 500 gives 120, one at 600
    // overshoots by 40 and gives 80, and one at 700 overshoots by more than a third of reach and
    // gives -120.
    if (top > referenceSize.y + reach / 3.0f)
        y = -space;
    else if (top > referenceSize.y)
        y = referenceSize.y + space - top;
    SetPosition(shiftX, y);
}

int PawnTargetGroup::NearestItem(glm::vec2 screen) const {
    int nearest = -1;
    float best = 0.0f;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const CardSymbol* symbol = items[static_cast<size_t>(i)].Get();
        if (!symbol) continue;
        const glm::vec2 d = ScreenPointer::Centre(symbol->Object()) - screen;
        const float squared = glm::dot(d, d);
        // Nothing limits the distance, so the pointer need not be over the row; at equal distance
        // the lower index wins.
        if (nearest < 0 || squared < best) {
            nearest = i;
            best = squared;
        }
    }
    return nearest;
}

int PawnTargetGroup::GetItemIndex() {
    const bool down = ScreenPointer::Down(pointerId);
    const glm::vec2 pointer = ScreenPointer::Position(pointerId);
    // A release shows only as a change since the last call, so the state is stored before any
    // return.
    const bool released = pointerWasDown && !down;
    pointerWasDown = down;
    if (!down) {
        if (!released) return -1;
        // The release: the highlighted slot is the choice, and from now on the
        // next press highlights at once.
        EnableSelection(false);
        // A quick tap ends with begun false and gives -1, leaving the row open; the next press
        // then highlights at once and its release chooses. A first press that was held or dragged
        // chooses on its own release.
        const bool begun = selectCondition;
        selectCondition = true;
        return begun ? selectionIndex : -1;
    }
    if (!selectCondition) {
        selectTime += Clock::Current().DeltaTime();
        const float moved = glm::length(pointer - mouseDownStartPosition);
        if (moved > float(ScreenPointer::DragThreshold()) || selectTime > holdTime) selectCondition = true;
        if (!selectCondition) return -1;
    }
    EnableSelection(true);
    const int nearest = NearestItem(pointer);
    if (nearest >= 0) {
        const float x = CalculateItemPosition(nearest, static_cast<int>(items.size()));
        if (selection) selection->SetPosition(x, 0.0f);
        if (selectionShadow) selectionShadow->SetPosition(x + 3.0f, -5.0f);
        // The sound marks a change of slot; without the test it would play on every frame of the
        // press.
        if (nearest != selectionIndex) ScreenSounds::Play(ScreenSounds::Sound::WEAPON_SELECT_HOVER, 1.0f);
        selectionIndex = nearest;
    }
    return -1;
}

void PawnTargetGroup::EnableSelection(bool status) {
    if (selection) selection->Object().SetActive(status);
    if (selectionShadow) selectionShadow->Object().SetActive(status);
}

}  // namespace gs
