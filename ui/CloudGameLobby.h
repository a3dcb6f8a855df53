#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/SceneObject.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralText.h"

namespace gs {

// The private-lobby panel of the main menu: the key of the lobby, the names of
// the players in it, one label per place, and for the lobby's creator the
// button that starts the game once at least `minPlayers` are in. The names
// come from `lobbyPlayers`, which its owner points at the online layer's
// lobby; the panel reads them every frame from Activate to Close while it
// shows, so a panel opened after Activate shows the lobby as it is.
class CloudGameLobby : public CopyableComponent<CloudGameLobby> {
public:
    // Players needed before the game can be started.
    static constexpr int minPlayers = 2;
    // Opacity of the start button's label while too few players are in.
    static constexpr float disabledAlpha = 0.3f;

    // The names of the players in the lobby, in the lobby's order.
    using Players = std::function<std::vector<std::string>()>;
    // What the start button does, given the number of players in the lobby.
    using Start = std::function<void(int players)>;

    // Holds one name label per lobby place.
    Handle<SceneObject> playerNamesParent;
    Handle<GeneralButton> startCloudGameButton;
    // The lobby's key.
    Handle<GeneralText> keyText;
    // The name labels under `playerNamesParent`, in hierarchy order (collected on wake).
    std::vector<Handle<GeneralText>> playerNames;
    // Where the names come from; none: an empty lobby.
    Players lobbyPlayers;

    // Shows the start button only `asServer`; with a start action, the button
    // becomes interactable and a press makes it non-interactable and runs the
    // action with the number of players. Then shows the names every frame until Close.
    void Activate(const std::string& key, bool asServer, Start start);
    // Stops showing the names, removes the start button's callbacks and hides every name label.
    void Close();
    // Whether the names are shown (from Activate until Close).
    bool IsActive() const { return displaying; }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    // Shows the names while active.
    void Update() override;

private:
    // Shows the lobby's names and the start button's state (once a frame while active).
    void ShowNames();

    bool displaying = false;
};

}  // namespace gs
