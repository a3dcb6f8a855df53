#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "widgets/GeneralRichText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

// A full-screen notice that any click dismisses: the hand-over between the
// people at one device ("Player "Anna" programming") and the main menu's
// player selection. The notice is shown exactly while its click blocker is.
class PlayerNotifierScreen : public CopyableComponent<PlayerNotifierScreen> {
public:
    Handle<RaycastBlockerUI> raycastBlocker;
    Handle<GeneralRichText> notifierText;

    // Shows the notice with `text` until a click anywhere or Close.
    void Setup(const std::string& text);
    // Hides the notice.
    void Close();
    // True while the notice is shown.
    bool isActive() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace gs
