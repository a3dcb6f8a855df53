/*
 * Ends the game on destruction, provided an application manager still exists.
 */
#include "app/PlayScenesEnd.h"

#include "app/ApplicationManager.h"

namespace gs {

void PlayScenesEnd::OnDestroy() {
    if (ApplicationManager::instance) ApplicationManager::instance->EndGame();
}

}  // namespace gs
