/*
 * Builds the templates for cards and the places that hold them: an empty element, the card, the
 * register slot, the hand slot and the slot container. Each builder makes a centred root of a
 * given size, adds the component that runs it and wires that component's fields to the parts just
 * made. Parts must therefore exist before they are looked up, which fixes the order of steps
 * inside a builder. Both kinds of slot share one helper for their image and outline.
 */
#include "ui/CardTemplates.h"

#include <string>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/CardUi.h"
#include "ui/GuiTemplates.h"
#include "ui/ScreenStyles.h"
#include "ui/ScreenTable.h"
#include "ui/SlotContainerUi.h"
#include "ui/SlotRegisterUi.h"
#include "ui/SlotUi.h"
#include "ui/SymbolTemplates.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralColors.h"
#include "widgets/UiObjectScaler.h"
#include "widgets/UiOutlineBlink.h"

namespace gs {

namespace {

using A = ScreenAnchor;

SceneObject& Root(SceneRuntime& runtime, const std::string& name, glm::vec2 size) {
    SceneObject& root = runtime.CreateTemplate(name);
    ScreenTable::Place(root, A::CENTER, {0, 0, size.x, size.y});
    return root;
}

void Empty(SceneRuntime& runtime) {
    SceneObject& root = Root(runtime, GuiTemplates::EMPTY, {100, 100});
    root.AddComponent<GeneralUiElement>();
}

void Card(SceneRuntime& runtime) {
    // The inset is taken off on both sides, so a card leaves an even rim inside a register slot;
    // an inset of 4 would make it 8 narrower and 8 lower than the slot.
    const glm::vec2 size = CardTemplates::registerSlotSize - glm::vec2(2.0f * CardUi::slotInset);
    SceneObject& root = Root(runtime, GuiTemplates::CARD, size);
    // The style has to come before the image is fetched below, because that image is used at once
    // without a null check.
    ScreenStyles::Apply("cardFace", root, "");
    Shadow& shadow = root.AddComponent<Shadow>();
    shadow.effectColor = {0.0f, 0.0f, 0.0f, 0.45f};
    shadow.effectDistance = {3.0f, -4.0f};
    const ScreenWidgets nodes = ScreenTable::Build(
        root, std::vector<ScreenNode>{{"ClickZone", "", "", A::STRETCH, {0, 0, 0, 0}, "catcher", "", ""}});
    CardUi& card = root.AddComponent<CardUi>();
    card.image = root.GetComponent<UiImage>();
    // The face takes no pointer input; the ClickZone stretched over the whole card is there for
    // that.
    card.image->raycastTarget = false;
    card.clickZone = nodes.Get<UiImage>("ClickZone");
    card.mutableOnMouseDown = true;
    card.primarySymbolColor = GeneralColors::darkGray;
    card.secondarySymbolColor = GeneralColors::offWhite;
}

// A slot's socket; the outline shows while the slot blinks.
void Socket(SceneObject& root, SlotUi& slot, const char* style) {
    ScreenStyles::Apply(style, root, "");
    slot.image = root.GetComponent<UiImage>();
    Outline& outline = root.AddComponent<Outline>();
    outline.effectColor = PackedToColor(GeneralColors::golden);
    outline.effectDistance = {3.0f, 3.0f};
    // The outline keeps its own strength even where the socket's image is translucent.
    outline.useGraphicAlpha = false;
    // Off at the start, so a slot that is not blinking shows no outline.
    outline.SetEnabled(false);
    slot.outline = &outline;
}

void RegisterSlot(SceneRuntime& runtime) {
    const glm::vec2 size = CardTemplates::registerSlotSize;
    SceneObject& root = Root(runtime, GuiTemplates::REGISTER_SLOT, size);
    SlotRegisterUi& slot = root.AddComponent<SlotRegisterUi>();
    Socket(root, slot, "socket");
    // Added after Socket, when the outline it works with is already on the root.
    root.AddComponent<UiOutlineBlink>().speed = 1.5f;
    // The hand slot sets the opposite, so a card is treated differently in the two kinds of slot.
    slot.occupantShouldKeepApperance = false;

    // Open, Locked and Damaged share one place in the top right corner, so they would cover each
    // other if shown together. The offset of 14 is the same in both directions.
    const ScreenWidgets nodes =
        ScreenTable::Build(root, std::vector<ScreenNode>{
                                     {"Marker", "", "", A::CENTER, {0, 0, 70, 98}, "cardFrame", "", ""},
                                     {"Open", "", "", A::TOP_RIGHT, {14, 14, 34, 34}, "", "", ""},
                                     {"Locked", "", "", A::TOP_RIGHT, {14, 14, 34, 34}, "", "", ""},
                                     {"Damaged", "", "", A::TOP_RIGHT, {14, 14, 34, 34}, "", "", ""},
                                 });
    SceneObject& marker = *nodes.Find("Marker");
    CardSymbol& markerSymbol = marker.AddComponent<CardSymbol>();
    // The marker's symbol is the frame graphic already on the node, so it is listed by hand here,
    // while the three state symbols get theirs from MakeGlyph.
    markerSymbol.graphics = {marker.GetComponent<GeneralGraphic>()};
    UiObjectScaler& pulse = marker.AddComponent<UiObjectScaler>();
    pulse.speed = 1.2f;
    pulse.upScale = 1.12f;
    slot.symbolSymbol = &markerSymbol;
    slot.openSymbol = &SymbolTemplates::MakeGlyph(*nodes.Find("Open"), "LockOpen", "tinyIcon");
    slot.lockedSymbol = &SymbolTemplates::MakeGlyph(*nodes.Find("Locked"), "LockClosed", "tinyIcon");
    slot.damagedSymbol = &SymbolTemplates::MakeGlyph(*nodes.Find("Damaged"), "Warning", "tinyIcon");
    // Comes last, once the marker and the state symbols are all in place under the root.
    SymbolTemplates::IgnorePointer(root);
}

void HandSlot(SceneRuntime& runtime) {
    SceneObject& root = Root(runtime, GuiTemplates::HAND_SLOT, CardTemplates::handSlotSize);
    SlotHandUi& slot = root.AddComponent<SlotHandUi>();
    Socket(root, slot, "handSocket");
    slot.occupantShouldKeepApperance = true;
    SymbolTemplates::IgnorePointer(root);
}

void Container(SceneRuntime& runtime) {
    // The height is that of a register slot plus the padding above and below; a slot 140 high with
    // a padding of 10 would give 160. The width is fixed and does not depend on the number of
    // slots.
    SceneObject& root =
        Root(runtime, GuiTemplates::SLOT_CONTAINER,
             {CardTemplates::rowWidth, CardTemplates::registerSlotSize.y + 2.0f * SlotContainerUi::padding});
    root.AddComponent<SlotContainerUi>();
}

}  // namespace

// Each builder makes its own root and looks up no other template from this group, so the calls may
// stand in any order.
void CardTemplates::Register(SceneRuntime& runtime) {
    Empty(runtime);
    Card(runtime);
    RegisterSlot(runtime);
    HandSlot(runtime);
    Container(runtime);
}

}  // namespace gs
