/*
 * Switches between full-screen menu panels by moving their rectangles, while a list of names
 * records the way taken. Awake builds the name lookup that Show and Panel search, so it has to run
 * before Start shows the main panel. Each Show first moves the registered panels aside, then
 * places the requested one and updates the history.
 */
#include "ui/menu/MainMenuPanels.h"

#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "ui/PawnCatwalk.h"

namespace gs {

namespace {

// Fills the parent, moved `left` units to the left.
void PlaceAt(SceneObject& panel, float left) {
    RectTransform* rect = panel.GetComponent<RectTransform>();
    if (!rect) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    // Equal offsets on both stretched edges shift the panel without resizing it: with `left` 10000
    // both edges move by -10000, with 0 it covers the parent exactly.
    rect->SetOffsetMin({-left, 0.0f});
    rect->SetOffsetMax({-left, 0.0f});
}

}  // namespace

void MainMenuPanels::Awake() {
    for (const Handle<SceneObject>& panel : panels) {
        SceneObject* object = panel.Get();
        if (!object) continue;
        // The name is copied here, so renaming the object later does not change the lookup.
        panelsByName.emplace_back(object->Name(), panel);
        object->SetActive(true);
    }
    if (PawnCatwalk* showroom = pawnCatwalk.Get()) showroom->Object().SetActive(true);
}

void MainMenuPanels::Start() {
    if (SceneObject* main = mainPanel.Get()) {
        // Show finds this name already last and does not append it again.
        panelflow.push_back(main->Name());
        Show(main->Name(), true);
    }
}

SceneObject* MainMenuPanels::Panel(std::string_view name) const {
    // With duplicate names the panel listed first wins.
    for (const auto& [key, panel] : panelsByName)
        if (key == name) return panel.Get();
    return nullptr;
}

void MainMenuPanels::Show(const std::string& name, bool forward) {
    Log::Info("MainMenu: Showing panel " + name);
    PawnCatwalk* showroom = pawnCatwalk.Get();
    if (showroom) showroom->Enable(false);
    for (const auto& [key, panel] : panelsByName)
        if (SceneObject* object = panel.Get()) PlaceAt(*object, offScreen);
    if (SceneObject* shown = Panel(name)) PlaceAt(*shown, 0.0f);
    if (showroom && selectRobotPanel && selectRobotPanel->Name() == name) showroom->Enable(true);

    if (forward) {
        if (panelflow.empty() || panelflow.back() != name) panelflow.push_back(name);
        return;
    }
    // Back to the last earlier visit of the panel; the history stays when there is none.
    for (size_t i = panelflow.size(); i-- > 0;) {
        // The last entry is skipped because it is the panel being left. Going back to A from A, B,
        // C passes C and B, matches at index 0 and keeps one entry.
        if (i + 1 == panelflow.size() || panelflow[i] != name) continue;
        panelflow.resize(i + 1);
        break;
    }
    std::string flow;
    for (const std::string& entry : panelflow) flow += (flow.empty() ? "" : ", ") + entry;
    Log::Warning("MainMenu: flow: " + flow);
}

std::string MainMenuPanels::currentPanelName() const {
    return panelflow.empty() ? std::string() : panelflow.back();
}

std::string MainMenuPanels::previousPanelName() const {
    return panelflow.size() < 2 ? std::string() : panelflow[panelflow.size() - 2];
}

}  // namespace gs
