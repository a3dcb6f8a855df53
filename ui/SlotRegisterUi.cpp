/*
 * Drives three separate displays of a register slot: the marker, the status symbols and the
 * outline. SlotUi keeps the occupant and the lock flag and calls the On... hooks here when they
 * change. Awake looks up the pulse and the blinker, and Start sets the resting look. Missing
 * symbols or effects are skipped.
 */
#include "ui/SlotRegisterUi.h"

#include "model/GameManager.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "widgets/GeneralColors.h"

namespace gs {

// The copied handles still name the original's symbols until RemapReferences redirects them. The
// pulse and the blinker are left out because Awake finds them on the copy.
SlotRegisterUi::SlotRegisterUi(const SlotRegisterUi& other)
    : CopyableComponent<SlotRegisterUi, SlotUi>(other),
      symbolSymbol(other.symbolSymbol),
      openSymbol(other.openSymbol),
      lockedSymbol(other.lockedSymbol),
      damagedSymbol(other.damagedSymbol) {}

void SlotRegisterUi::RemapReferences(const CloneMap& map) {
    SlotUi::RemapReferences(map);
    map.Remap(symbolSymbol);
    map.Remap(openSymbol);
    map.Remap(lockedSymbol);
    map.Remap(damagedSymbol);
}

bool SlotRegisterUi::OutlineAtRest() const {
    return GameManager::settings().useGrayScaleHUD;
}

void SlotRegisterUi::Awake() {
    SlotUi::Awake();
    if (CardSymbol* marker = symbolSymbol.Get()) {
        symbolSymbolScaler = marker->Object().GetComponent<UiObjectScaler>();
        marker->SetColor(GeneralColors::halfGray);
    }
    uiOutlineBlink = Object().GetComponent<UiOutlineBlink>();
    if (UiOutlineBlink* blink = uiOutlineBlink.Get()) blink->SetEnabled(false);
    if (UiObjectScaler* pulse = symbolSymbolScaler.Get()) pulse->SetEnabled(false);
    for (CardSymbol* symbol : {openSymbol.Get(), lockedSymbol.Get()})
        if (symbol) {
            symbol->SetColor(GeneralColors::halfGray);
            symbol->EnableOutline(true);
        }
    if (CardSymbol* symbol = damagedSymbol.Get()) {
        symbol->SetColor(GeneralColors::yellow);
        symbol->EnableOutline(true);
    }
    // Start turns the outline on again if it belongs to the resting look.
    EnableOutline(false);
}

// The status becomes OPEN here whatever was set earlier, so a lock shown before Start would lose
// its symbol.
void SlotRegisterUi::Start() {
    HighLight_Open();
    if (OutlineAtRest()) {
        SetColor(GeneralColors::darkGray);
        SetOutlineColor(GeneralColors::offWhite);
        EnableOutline(true);
    }
}

void SlotRegisterUi::IndicateReady(bool on) {
    if (UiObjectScaler* pulse = symbolSymbolScaler.Get()) pulse->SetEnabled(on);
}

// The pulse stops even when the marker is being shown, so IndicateReady(true) has to come after
// this call.
void SlotRegisterUi::ShowSymbol(bool shown) {
    if (CardSymbol* marker = symbolSymbol.Get()) marker->Object().SetActive(shown);
    IndicateReady(false);
}

// Status and symbols change together here, which keeps IsDamaged in step with what is seen.
void SlotRegisterUi::ShowStatus(Status shown) {
    status = shown;
    if (CardSymbol* symbol = openSymbol.Get()) symbol->Object().SetActive(shown == Status::OPEN);
    if (CardSymbol* symbol = lockedSymbol.Get()) symbol->Object().SetActive(shown == Status::LOCKED);
    if (CardSymbol* symbol = damagedSymbol.Get()) symbol->Object().SetActive(shown == Status::DAMAGED);
}

void SlotRegisterUi::HighLight_Open() {
    ShowStatus(Status::OPEN);
}

void SlotRegisterUi::HighLight_Locked() {
    ShowStatus(Status::LOCKED);
}

void SlotRegisterUi::HighLight_Damaged() {
    ShowStatus(Status::DAMAGED);
}

// Goes by the argument, because SlotUi::Occupy calls this before it stores the new occupant.
void SlotRegisterUi::OnOccupied(CardUi* newOccupant) {
    if (CardSymbol* marker = symbolSymbol.Get()) marker->Object().SetActive(newOccupant == nullptr);
}

// The marker needs no handling here: SlotUi::Reset calls OnOccupied(nullptr) next, which shows it.
void SlotRegisterUi::OnReset() {
    HighLight_Open();
    IndicateReady(false);
}

void SlotRegisterUi::BlinkStart() {
    EnableOutline(true);
    if (UiOutlineBlink* blink = uiOutlineBlink.Get()) blink->SetEnabled(true);
}

void SlotRegisterUi::BlinkStop() {
    if (UiOutlineBlink* blink = uiOutlineBlink.Get()) blink->SetEnabled(false);
    // The outline is set explicitly, since blinking may have stopped in either phase.
    EnableOutline(OutlineAtRest());
}

}  // namespace gs
