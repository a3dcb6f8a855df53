#pragma once

#include "widgets/GeneralUiElement.h"

namespace gs {

// What the info drawer asks of the contents it shows (the players' robots):
// which action a click on a robot's badge runs in each state of the drawer,
// the two faders that hand over from the small badges of the OPEN drawer to
// the large view of the FULL one, dropping an enlarged equipment card when the
// drawer is touched, and showing the main player's robot when a drag begins.
// The player information view derives from it; by itself it does nothing, so
// a drawer without contents works too.
class InfoDrawerContent : public CopyableComponent<InfoDrawerContent, GeneralUiElement> {
public:
    // A badge click shows that robot's details (the FULL drawer).
    virtual void SetPawnInfoCallbackInventory() {}
    // A badge click flies the camera to that robot (the OPEN drawer).
    virtual void SetPawnInfoCallbackLocation() {}
    // A badge click does nothing (the CLOSED drawer).
    virtual void SetPawnInfoCallbackNull() {}
    // The alpha of the cover over the large view (1 hides it) and over the small badges.
    virtual void SetLargeInfoAlpha(float) {}
    virtual void SetSmallInfoAlpha(float) {}
    // Removes the enlarged equipment card, if one shows.
    virtual void ClearEquipmentLargeItem() {}
    // Shows the main player's robot.
    virtual void DisplayMainPawn() {}
};

}  // namespace gs
