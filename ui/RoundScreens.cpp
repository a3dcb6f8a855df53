/*
 * Fills the empty roles in a copy, so its user can call every role without a null test while the
 * original keeps its gaps. One shared headless object serves five of the roles.
 */
#include "ui/RoundScreens.h"

#include "ui/HeadlessGuideScreen.h"
#include "ui/HeadlessScreens.h"
#include "ui/HeadlessTutorialScreen.h"

namespace gs {

RoundScreens RoundScreens::Completed() const {
    HeadlessScreens& none = HeadlessScreens::Shared();
    RoundScreens full = *this;
    if (!full.programming) full.programming = &none;
    if (!full.choices) full.choices = &none;
    if (!full.notices) full.notices = &none;
    if (!full.badges) full.badges = &none;
    if (!full.ends) full.ends = &none;
    if (!full.guide) full.guide = &HeadlessGuideScreen::Shared();
    if (!full.tutorial) full.tutorial = &HeadlessTutorialScreen::Shared();
    return full;
}

}  // namespace gs
