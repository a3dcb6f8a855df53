#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/EndMenu.h"
#include "widgets/GeneralRichText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

// The online end panel of the in-game screen: a full-screen notice that
// another player left the match (a click hides it and the game goes on), or
// that this device lost the game server (a click leaves the game for the main
// menu; in a development release it only hides the panel, so the developer
// can look on). The panel shows while its object is active; it leaves the
// game as every end screen does (EndMenu), with the main menu loaded when the
// player leaves.
class CloudGameEndMenu : public CopyableComponent<CloudGameEndMenu, EndMenu> {
public:
    // Full-screen click blocker of the panel.
    Handle<RaycastBlockerUI> raycastBlocker;
    Handle<GeneralRichText> text;

    // Whether the panel shows.
    bool IsShown() const;
    // A passing notice: the message, and a click hides the panel.
    void SetTempText(const std::string& message);
    // The end of this device's game: the message, and a click leaves for the main menu.
    void SetEndText(const std::string& message);

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    // Makes `click` the blocker's one click callback.
    void OnClick(std::function<void()> click);
};

}  // namespace gs
