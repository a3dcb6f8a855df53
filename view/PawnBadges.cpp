/*
 * Forwards badge requests to a replaceable pair of calls held in one function-local static; a
 * request whose call is empty does nothing.
 */
#include "view/PawnBadges.h"

#include <utility>

namespace gs {

PawnBadges::Hooks& PawnBadges::Installed() {
    static Hooks hooks;
    return hooks;
}

void PawnBadges::Install(Hooks hooks) {
    Installed() = std::move(hooks);
}

void PawnBadges::Uninstall() {
    Installed() = {};
}

void PawnBadges::Create(Pawn& pawn) {
    if (const auto& create = Installed().create) create(pawn);
}

void PawnBadges::DestroyAll() {
    if (const auto& destroyAll = Installed().destroyAll) destroyAll();
}

}  // namespace gs
