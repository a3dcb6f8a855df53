#pragma once

#include <vector>

#include "ui/ScreenTable.h"

namespace gs {

class SceneRuntime;

// The templates of the online panels: the waiting indicator, the private
// lobby panel and the online end panel, each with its component wired to its
// nodes, and the screen table that lays them over a menu or in-game canvas.
class OnlinePanels {
public:
    static constexpr const char* WAITING_DISPLAY = "WaitingDisplay";
    static constexpr const char* CLOUD_GAME_LOBBY = "CloudGameLobby";
    static constexpr const char* CLOUD_GAME_END_MENU = "CloudGameEndMenu";
    // Name labels of the lobby panel: one per place of the largest match.
    static constexpr int lobbyPlaces = 8;

    // Registers the three templates (and the in-game blocks they are made of),
    // replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
    // The three panels, nodes "WaitingDisplay", "CloudGameLobby" and
    // "CloudGameEndMenu"; the lobby and the end panel start hidden.
    static std::vector<ScreenNode> Screen();
    // Hides the panels of a built screen that start hidden.
    static void Connect(const ScreenWidgets& screen);
};

}  // namespace gs
