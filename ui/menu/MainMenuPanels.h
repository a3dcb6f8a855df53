#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"

namespace gs {

class PawnCatwalk;

// The named panels of the main menu and the history of the way through them.
// Exactly one panel fills the screen; the others stay active 10000 units to
// the left, out of sight. Showing a panel forward appends it to the history
// (unless it is the last entry already); showing one backward cuts the
// history after the last earlier entry of that name, so the history always
// starts with the main panel and its last entry is the panel shown. The robot
// showroom's camera runs only while the robot panel is shown.
class MainMenuPanels : public Component {
public:
    // How far a hidden panel sits to the left, in canvas units.
    static constexpr float offScreen = 10000.0f;

    Handle<SceneObject> mainPanel;
    Handle<SceneObject> selectRobotPanel;
    // Every panel, by its object's name.
    std::vector<Handle<SceneObject>> panels;
    Handle<PawnCatwalk> pawnCatwalk;

    // Shows the panel called `name`, forward or backward.
    void Show(const std::string& name, bool forward);
    // The panel shown (the history's last entry; empty before any show).
    std::string currentPanelName() const;
    // The entry before the last (empty when there is none).
    std::string previousPanelName() const;
    bool IsCurrentPanel(std::string_view name) const { return currentPanelName() == name; }
    // The history, oldest first.
    const std::vector<std::string>& History() const { return panelflow; }
    // The panel called `name`, or null.
    SceneObject* Panel(std::string_view name) const;

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<std::pair<std::string, Handle<SceneObject>>> panelsByName;
    std::vector<std::string> panelflow;
};

}  // namespace gs
