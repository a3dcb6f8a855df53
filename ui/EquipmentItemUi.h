#pragma once

#include "platform/scene/Handle.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

class Equipment;
class SceneObject;

// The card of one piece of equipment: its name, its description, the symbol
// of its class (weapon, device, consumable) and its own symbol. In its small
// form only the two symbols show, on a narrow card; in its full form the
// whole card shows. A tap on it runs the callbacks of its click blocker. The
// information drawer, the workshop and the inventory show items with it.
class EquipmentItemUi : public CopyableComponent<EquipmentItemUi, GeneralImage> {
public:
    // The small form's width, in canvas units.
    static constexpr float smallWidth = 130.0f;

    Handle<GeneralRichText> itemName;
    Handle<GeneralText> information;
    Handle<SceneObject> typeSymbolParent;
    Handle<SceneObject> symbolParent;
    // The card's hit area.
    Handle<RaycastBlockerUI> clickBlocker;
    // The item shown (owned by a holster or an offer).
    const Equipment* equipment = nullptr;

    EquipmentItemUi() = default;
    // A copy takes the template's parts, not the item.
    EquipmentItemUi(const EquipmentItemUi& other);

    // Shows `item`, small or in full.
    void Setup(const Equipment& item, bool small);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace gs
