/*
 * Builds the panels of an online game from tables of nodes: a waiting strip, a lobby and an end
 * notice. Register makes one template for each, adding the panel's component to the root and
 * handing it the nodes it works with, looked up by their names in the table. Screen then lists the
 * three templates for a screen to build, and Connect puts the lobby and the end notice away once
 * that is done. The order is therefore Register, building the table from Screen, Connect.
 */
#include "ui/OnlinePanels.h"

#include <string>

#include "platform/scene/SceneRuntime.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/CloudGameLobby.h"
#include "ui/GuiTemplates.h"
#include "ui/WaitingDisplay.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {
namespace {

using A = ScreenAnchor;

// Makes the template's root and places it; `rect` holds x, y, width and height. The caller adds
// the children and the component.
SceneObject& Root(SceneRuntime& runtime, const char* name, A anchor, glm::vec4 rect) {
    SceneObject& object = runtime.CreateTemplate(name);
    ScreenTable::Place(object, anchor, rect);
    return object;
}

// A strip with a turning spinner and the waiting text, above the screen's middle.
void Waiting(SceneRuntime& runtime) {
    SceneObject& root = Root(runtime, OnlinePanels::WAITING_DISPLAY, A::STRETCH, {0, 0, 0, 0});
    const ScreenWidgets nodes = ScreenTable::Build(
        root, std::vector<ScreenNode>{
                  {"Graphics", "", "", A::CENTER, {0, 120, 820, 130}, "panel", "", ""},
                  {"Spinner", "Graphics", "", A::CENTER, {-330, 0, 80, 80}, "icon", "Spinner", ""},
                  {"Text", "Graphics", "", A::STRETCH, {60, 0, -200, -20}, "message", "", ""},
              });
    // The component comes after the nodes so that it can be wired at once. The names looked up
    // here must match the first column of the table above.
    WaitingDisplay& display = root.AddComponent<WaitingDisplay>();
    display.waitingDisplayGraphics = nodes.Find("Graphics");
    display.spinner = nodes.Find("Spinner");
    display.text = nodes.Get<GeneralRichText>("Text");
}

// A panel with the lobby's key, a column of name labels and the start button.
void Lobby(SceneRuntime& runtime) {
    constexpr float rowHeight = 48.0f;
    // The column grows with the number of places, and the panel's height below grows with it.
    const float namesHeight = rowHeight * float(OnlinePanels::lobbyPlaces);
    std::vector<ScreenNode> rows = {
        {"Panel", "", "", A::STRETCH, {0, 0, 0, 0}, "panel", "", ""},
        {"Title", "", "", A::TOP_STRETCH, {0, -20, -60, 44}, "title", "Game lobby", ""},
        {"Key", "", "", A::TOP_STRETCH, {0, -66, -60, 30}, "caption", "", ""},
        {"Names", "", "", A::TOP_STRETCH, {0, -110, -60, namesHeight}, "", "", ""},
        {"Start",
         "",
         GuiTemplates::POP_UP_BUTTON,
         A::BOTTOM_CENTER,
         {0, 30, 300, 64},
         "",
         "Start game",
         "start"},
    };
    // One label for each place, stacked downwards: the third, Name2, starts at 2 * 48 = 96 units
    // below the top of the column.
    for (int i = 0; i < OnlinePanels::lobbyPlaces; ++i)
        rows.push_back({"Name" + std::to_string(i),
                        "Names",
                        "",
                        A::TOP_STRETCH,
                        {0, -rowHeight * float(i), 0, rowHeight},
                        "name",
                        "",
                        ""});
    // 110 units above the names for title and key, the names themselves, and 124 below for the
    // start button. Eight places give 110 + 384 + 124 = 618.
    const float height = 110.0f + namesHeight + 124.0f;
    SceneObject& root = Root(runtime, OnlinePanels::CLOUD_GAME_LOBBY, A::CENTER, {0, 0, 640, height});
    // The start button's action is the lobby's own; the table binds a placeholder.
    const ScreenWidgets nodes = ScreenTable::Build(root, rows, {{"start", [] {}}});
    CloudGameLobby& lobby = root.AddComponent<CloudGameLobby>();
    // The lobby is given only the parent of the labels, so the labels must stay its children.
    lobby.playerNamesParent = nodes.Find("Names");
    lobby.startCloudGameButton = nodes.Get<GeneralButton>("Start");
    lobby.keyText = nodes.Get<GeneralText>("Key");
}

// A full-screen blocker with the message on a panel.
void End(SceneRuntime& runtime) {
    // Panel, text and hint all hang below the blocker and so are shown or hidden together with it.
    // The hint has a fixed text and is not handed to the menu.
    SceneObject& root = Root(runtime, OnlinePanels::CLOUD_GAME_END_MENU, A::STRETCH, {0, 0, 0, 0});
    const ScreenWidgets nodes = ScreenTable::Build(
        root, std::vector<ScreenNode>{
                  {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                  {"Panel", "Blocker", "", A::CENTER, {0, 0, 1100, 300}, "panel", "", ""},
                  {"Text", "Panel", "", A::STRETCH, {0, 30, -80, -100}, "notice", "", ""},
                  {"Hint", "Panel", "", A::BOTTOM_STRETCH, {0, 30, -80, 40}, "hint", "Tap to continue", ""},
              });
    CloudGameEndMenu& menu = root.AddComponent<CloudGameEndMenu>();
    menu.raycastBlocker = nodes.Get<RaycastBlockerUI>("Blocker");
    menu.text = nodes.Get<GeneralRichText>("Text");
}

}  // namespace

// Must run before a table from Screen is built, since that table refers to the templates by name.
void OnlinePanels::Register(SceneRuntime& runtime) {
    // The lobby's start button is made from this template, so it has to exist before Lobby runs.
    // The check keeps the general templates from being registered a second time.
    if (!runtime.FindTemplate(GuiTemplates::POP_UP_BUTTON)) GuiTemplates::Register(runtime);
    Waiting(runtime);
    Lobby(runtime);
    End(runtime);
}

// The lobby's height is written out here: 618 is what Lobby works out for eight places. If the
// number of places, the row height or the margins change there, this number has to change too.
std::vector<ScreenNode> OnlinePanels::Screen() {
    return {
        {"CloudGameLobby", "", CLOUD_GAME_LOBBY, A::CENTER, {0, 0, 640, 618}, "", "", ""},
        {"WaitingDisplay", "", WAITING_DISPLAY, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"CloudGameEndMenu", "", CLOUD_GAME_END_MENU, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
    };
}

// Finds the panels by the names Screen gives them and passes over one that the screen lacks. The
// lobby's object is switched off as a whole, while the end notice is closed through its own
// Deactivate; the waiting display is not touched here.
void OnlinePanels::Connect(const ScreenWidgets& screen) {
    if (SceneObject* lobby = screen.Find("CloudGameLobby")) lobby->SetActive(false);
    if (CloudGameEndMenu* end = screen.Get<CloudGameEndMenu>("CloudGameEndMenu")) end->Deactivate();
}

}  // namespace gs
