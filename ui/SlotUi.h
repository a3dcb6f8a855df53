#pragma once

#include <cstdint>

#include "platform/scene/Handle.h"
#include "widgets/GeneralImage.h"

namespace gs {

class CardUi;

// One card slot of the hand or of the register row: an image with at most one
// card lying in it, the reach within which a dropped card falls into it, and
// a lock that keeps every drop and double tap out. The hooks let a kind of
// slot show its own state; here they do nothing. A card lying in the slot is
// a child of the slot's object, except while it is carried, when it is still
// the slot's occupant but lies in the carried-card layer.
class SlotUi : public CopyableComponent<SlotUi, GeneralImage> {
public:
    // The card lying in the slot, or none.
    Handle<CardUi> occupant;
    // A card lying here wears its primary suit (else its secondary suit).
    bool occupantShouldKeepApperance = false;
    // Factor of the drop reach (see GetDropDistance).
    std::int32_t dropDistance = 6000;
    // A locked slot never receives a dropped or double-tapped card.
    bool locked = false;

    SlotUi() = default;
    // A copy takes the settings, not the card or the lock.
    SlotUi(const SlotUi& other);

    CardUi* Occupant() const { return occupant.Get(); }
    bool IsLocked() const { return locked; }
    bool ShouldOccupantKeepAppearence() const { return occupantShouldKeepApperance; }
    // Anchors the slot's centre at the fraction (x, y) of its holder.
    void SetSlotPosition(float x, float y);
    // The squared screen distance in pixels within which a released card may fall
    // into the slot: the screen's DPI x dropDistance / 200.
    float GetDropDistance() const;
    // Tells the kind about the new occupant, then keeps it.
    void Occupy(CardUi* newOccupant);
    // Locks the slot (a lock, or a lock by damage).
    void Lock();
    void DamagedLock();
    // Opens the slot and forgets its card; the card itself is left alone.
    void Reset();

    // The hooks, in this order: a new occupant (or none), a lock, a lock by
    // damage, a reset, and the start and stop of the outline blinking.
    virtual void OnOccupied(CardUi*) {}
    virtual void OnLock() {}
    virtual void OnDamagedLock() {}
    virtual void OnReset() {}
    virtual void BlinkStart() {}
    virtual void BlinkStop() {}

    void RemapReferences(const CloneMap& map) override;
};

// The slot of the hand row; it behaves as every slot does.
class SlotHandUi : public CopyableComponent<SlotHandUi, SlotUi> {};

}  // namespace gs
