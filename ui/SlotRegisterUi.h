#pragma once

#include "platform/scene/Handle.h"
#include "ui/SlotUi.h"
#include "widgets/CardSymbol.h"
#include "widgets/UiObjectScaler.h"
#include "widgets/UiOutlineBlink.h"

namespace gs {

// The slot of one register: besides its card it shows the register's marker
// while it is empty (pulsing while the register waits for a card), one of
// three status symbols (open, locked, locked by damage) in its corner over the
// card, and a blinking outline while the round points at the register.
class SlotRegisterUi : public CopyableComponent<SlotRegisterUi, SlotUi> {
public:
    enum class Status { OPEN = 0, LOCKED = 1, DAMAGED = 2 };

    Status status = Status::OPEN;
    // The register's marker, shown while no card lies in it.
    Handle<CardSymbol> symbolSymbol;
    Handle<CardSymbol> openSymbol;
    Handle<CardSymbol> lockedSymbol;
    Handle<CardSymbol> damagedSymbol;
    // The marker's pulse and the slot's outline blinker, found when the slot wakes.
    Handle<UiObjectScaler> symbolSymbolScaler;
    Handle<UiOutlineBlink> uiOutlineBlink;

    SlotRegisterUi() = default;
    // A copy takes the symbols, not the state.
    SlotRegisterUi(const SlotRegisterUi& other);

    bool IsDamaged() const { return status == Status::DAMAGED; }
    // Switches the marker's pulse on or off.
    void IndicateReady(bool on);
    // Shows or hides the marker and stops its pulse.
    void ShowSymbol(bool shown);
    // Sets the status and shows its symbol alone.
    void HighLight_Open();
    void HighLight_Locked();
    void HighLight_Damaged();

    // The marker shows exactly while the slot is empty.
    void OnOccupied(CardUi* newOccupant) override;
    void OnLock() override { HighLight_Locked(); }
    void OnDamagedLock() override { HighLight_Damaged(); }
    // Open again, without the pulse.
    void OnReset() override;
    // The outline blinks (and shows) while blinking.
    void BlinkStart() override;
    void BlinkStop() override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowStatus(Status shown);
    // The outline shows while blinking, and always on the gray-scale interface.
    bool OutlineAtRest() const;
};

}  // namespace gs
