#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "widgets/GeneralButton.h"

namespace gs {

// The puzzle mode's level buttons on the in-game screen: previous level,
// next level and restart. The mode offers each with its action; a button
// without one shows light gray and cannot be pressed. Hidden until the mode
// shows it.
class PuzzleLevelController : public Component {
public:
    using Callback = std::function<void()>;

    Handle<GeneralButton> leftButton;
    Handle<GeneralButton> rightButton;
    Handle<GeneralButton> restartButton;

    // Shows the three buttons, each offered with its action or disabled without one.
    void Activate(Callback leftCallback, Callback rightCallback, Callback restartCallback);
    // Shows or hides the three buttons.
    void Activate(bool status);

protected:
    void Awake() override;
};

}  // namespace gs
