#pragma once

#include "platform/scene/Component.h"

namespace gs {

// Places the play scene's camera over the board of the game being played:
// above the near edge, looking down at the board's centre row (the layout's
// camera row when it has one), far enough back for the whole board and its
// frame to fit the screen. It stands in for the camera rig, which will take
// the camera over, and follows the screen when its size changes.
class BoardOverviewCamera : public Component {
protected:
    void LateUpdate() override;

private:
    // The screen size and layout the camera was last placed for.
    int placedWidth = 0;
    int placedHeight = 0;
};

}  // namespace gs
