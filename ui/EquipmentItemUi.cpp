/*
 * Fills an equipment card from an item: the texts are set directly, while the two symbols are
 * copied from templates found by name and put under their parents. The small form is then made by
 * narrowing the card and hiding the rest.
 */
#include "ui/EquipmentItemUi.h"

#include <string>

#include "model/Equipment.h"
#include "model/UtilityMotion.h"
#include "platform/core/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

// A copy of the symbol template under `parent`, or null.
CardSymbol* CopySymbol(SceneRuntime& runtime, std::string_view name, SceneObject& parent) {
    // The template may be absent or lack a CardSymbol on its root; both cases log a warning and
    // return null, and the card then shows no symbol there.
    const SceneObject* original = runtime.FindTemplate(name);
    const CardSymbol* shape = original ? original->GetComponent<CardSymbol>() : nullptr;
    if (!shape) {
        Log::Warning("EquipmentItemUi: no symbol " + std::string(name));
        return nullptr;
    }
    return runtime.Instantiate(*shape, &parent);
}

}  // namespace

// `equipment` is left out, so a copy has no item until its own Setup.
EquipmentItemUi::EquipmentItemUi(const EquipmentItemUi& other)
    : CopyableComponent<EquipmentItemUi, GeneralImage>(other),
      itemName(other.itemName),
      information(other.information),
      typeSymbolParent(other.typeSymbolParent),
      symbolParent(other.symbolParent),
      clickBlocker(other.clickBlocker) {}

void EquipmentItemUi::RemapReferences(const CloneMap& map) {
    GeneralImage::RemapReferences(map);
    map.Remap(itemName);
    map.Remap(information);
    map.Remap(typeSymbolParent);
    map.Remap(symbolParent);
    map.Remap(clickBlocker);
}

void EquipmentItemUi::Setup(const Equipment& item, bool small) {
    // Only the address is kept, so the item must outlive its use through this card.
    equipment = &item;
    if (GeneralRichText* name = itemName.Get()) name->SetText(item.name);
    if (GeneralText* text = information.Get()) text->SetText(item.information);
    if (SceneObject* parent = typeSymbolParent.Get()) {
        // Clears the symbol of an earlier Setup, which would otherwise stay beside the new one.
        Utility::DeleteChildren(*parent);
        if (CardSymbol* type = CopySymbol(Runtime(), item.GetCardClassSymbol(), *parent)) {
            type->SetSizeCustom(0.35f);
            type->SetColor(GeneralColors::darkGray);
        }
    }
    if (SceneObject* parent = symbolParent.Get()) {
        Utility::DeleteChildren(*parent);
        if (CardSymbol* own = CopySymbol(Runtime(), item.GetCardSymbol(), *parent))
            own->SetColor(GeneralColors::lightGray);
    }
    if (!small) return;
    SetWidth(smallWidth);
    Enable(false);
    if (GeneralText* text = information.Get()) text->Object().SetActive(false);
    if (GeneralRichText* name = itemName.Get()) name->Object().SetActive(false);
}

}  // namespace gs
