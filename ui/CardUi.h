#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/gui/PointerEvents.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralImage.h"

namespace gs {

class Instruction;
class SceneObject;
class SlotUi;

// The draggable card that shows one instruction card's symbol in a slot of the
// hand or of the register row. A card may be picked up by dragging it or by
// holding it (it grows and is drawn above the rows) and is put down by the
// release: into the nearest slot of its drop slots that is within reach and
// nearer than its own, swapping with a card lying there, or back where it came
// from. A double tap (two taps within half a second; the release of a drag is
// no tap) sends it to the first free register. A locked card ignores the
// pointer for good.
//
// One card at a time is in the hand of one pointer: while a card is pressed or
// carried, every other finger's presses and every other card are ignored, so a
// second finger cannot pick up a second card or put the first one down. A
// carried card whose row is destroyed under it goes with its row.
class CardUi : public CopyableComponent<CardUi, GeneralImage>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IBeginDragHandler,
               public IDragHandler,
               public IEndDragHandler {
public:
    // Seconds within which a second release makes a double tap.
    static constexpr float doubleTapTime = 0.5f;
    // Seconds a pointer must stay down on a card to pick it up.
    static constexpr float holdTime = 0.5f;
    // The scale of a card picked up with mutableOnMouseDown.
    static constexpr float carriedScale = 1.4f;
    // How far a card lying in a slot keeps inside the slot's edges, in canvas units.
    static constexpr float slotInset = 4.0f;

    // The card's own symbol, a copy of its instruction's symbol template.
    Handle<CardSymbol> symbol;
    // The slots the card may be moved to; none: it always returns to its slot.
    std::optional<std::vector<Handle<SlotUi>>> dropSlots;
    // Game time of the last release that may start a double tap; none after a double tap.
    std::optional<double> timeLastClick;
    // The instruction shown (owned by the player's deck or lists).
    Instruction* card = nullptr;
    bool locked = false;
    // Picked up (by drag or hold) and not yet put down; true until first placed.
    bool isMoving = true;
    // The slot the card lies in, or came from while it is carried.
    Handle<SlotUi> lastSlot;
    // The layer a carried card is drawn in, above the rows.
    Handle<SceneObject> moveableParent;
    // The slot the card was created in.
    Handle<SlotUi> homeSlot;
    // The card changes suit and size when picked up and put down.
    bool mutableOnMouseDown = true;
    std::uint32_t primarySymbolColor = 0xFFFFFFFFu;
    std::uint32_t secondarySymbolColor = 0xFFFFFFFFu;
    // The card's hit area; it stops taking hits once the card is locked.
    Handle<UiImage> clickZone;
    // The hold detector of the last press.
    RoutineHandle changeSuitRoutine;

    CardUi() = default;
    // A copy takes the template's settings, not the card, its slots or its state.
    CardUi(const CardUi& other);

    Instruction* Card() const { return card; }
    // Shows `instruction` with a copy of its symbol under `symbolParent` (the card
    // itself when null), keeps the carried layer and the drop slots, and puts the
    // card into the slot of its parent object, which becomes its home slot.
    void Init(SceneObject* symbolParent, SceneObject* carriedLayer, Instruction* instruction,
              std::optional<std::vector<Handle<SlotUi>>> slots);
    // Puts the card into `slot`, swapping with a card lying there, which takes
    // the slot this card leaves. Ends any carry of this card.
    void MoveTo(SlotUi& slot);
    void EnableSymbol(bool shown);
    // Puts a carried card back into its slot, then ignores the pointer for good.
    void Lock();
    // The looks: the card face with the primary symbol colour; the symbol alone in
    // the secondary colour; picked up: the primary suit, larger, in the carried layer.
    void PrimarySuit();
    void SecondarySuit();
    void MoveableSuit();
    // True while a pointer holds this card (pressed or carried).
    bool IsHeld() const;
    // The card some pointer holds now, or null.
    static CardUi* Held();

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The slot a release puts the card into.
    SlotUi* ReleaseTarget(bool doubleTap) const;
    // Whether a slot may receive this card by a drop or a double tap.
    bool CanReceive(const SlotUi& slot) const;
    // The pointer of `event` may act on this card.
    bool Acts(const PointerEventData& event) const;
    // Lets go of the card: no pointer holds it and its hold detector stops.
    void Release();
    Routine WaitForHold();
    // Where the card's centre shows on screen, in pixels.
    glm::vec2 ScreenCentre() const;

    // The pointer holding this card, when one does, and whether it dragged the card since it went down.
    int pointerId = 0;
    bool dragged = false;
    bool initialized = false;
};

}  // namespace gs
