/*
 * Passes the in-game screen's badge calls on to two places, the badges' canvas and the information
 * drawer. Both are held as handles and looked up again on each call, so a call made after either
 * has gone does nothing there. The floating badge is found by pawn each time and may be null.
 */
#include "ui/PawnBadgeScreen.h"

#include "platform/scene/SceneObject.h"
#include "ui/PawnInfo.h"
#include "ui/PawnInfoCanvas.h"
#include "ui/PlayerInfoUi.h"

namespace gs {

PawnBadgeScreen::PawnBadgeScreen(PawnInfoCanvas* floating, PlayerInfoUi* drawer)
    : floating(floating), drawer(drawer) {}

void PawnBadgeScreen::SetupPlayerInfo(const Pawn& pawn, int selfieIndex) {
    if (PlayerInfoUi* info = drawer.Get()) info->Add(pawn, selfieIndex);
}

void PawnBadgeScreen::ActiveInfo(const Pawn& pawn, bool status) {
    PawnInfo* badge = floating ? floating->Find(pawn) : nullptr;
    if (!badge) return;
    if (status)
        badge->Activate();
    else
        badge->Deactivate();
}

void PawnBadgeScreen::ActivatePawnInfo(const Pawn& pawn) {
    ActiveInfo(pawn, true);
}

void PawnBadgeScreen::DeactivatePawnInfo(const Pawn& pawn) {
    ActiveInfo(pawn, false);
}

void PawnBadgeScreen::UpdatePawnInfo(const Pawn& pawn, bool withDamageIndicator) {
    if (PawnInfo* badge = floating ? floating->Find(pawn) : nullptr)
        badge->UpdateInfo(pawn, withDamageIndicator);
}

namespace {

Routine Nothing() {
    co_return;
}

}  // namespace

Routine PawnBadgeScreen::DisplayInfoSymbol(const Pawn& pawn, const std::string& symbol, float time,
                                           uint32_t color) {
    // Not a routine itself: the symbol's name may be a caller's temporary, so
    // both badges take it now and the floating badge's routine keeps a copy.
    if (PlayerInfoUi* info = drawer.Get()) info->DisplayInfoSymbol(pawn, symbol, time, color);
    PawnInfo* badge = floating ? floating->Find(pawn) : nullptr;
    // A hidden badge is not asked to show the symbol. The caller gets a routine that ends at once,
    // so it can wait on the result either way; the drawer has already been told by then.
    if (!badge || !badge->Object().ActiveInHierarchy()) return Nothing();
    return badge->WaitForDisplaySymbol(symbol, time, color);
}

}  // namespace gs
