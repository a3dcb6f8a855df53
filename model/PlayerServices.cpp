/*
 * Keeps the single process-wide services pointer, which is null until Install sets it.
 */
#include "model/PlayerServices.h"

namespace gs {

namespace {
PlayerServices* installedServices = nullptr;
}  // namespace

void PlayerServices::Install(PlayerServices* services) {
    installedServices = services;
}

PlayerServices* PlayerServices::Installed() {
    return installedServices;
}

}  // namespace gs
