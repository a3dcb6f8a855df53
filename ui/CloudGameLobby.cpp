/*
 * Keeps the lobby panel in step with a list of names it pulls from a callback. Awake collects the
 * labels, Activate sets the key and the start button and turns on the per-frame refresh, and Close
 * turns it off. The refresh sets labels and button from scratch, so nothing has to track players
 * who join or leave.
 */
#include "ui/CloudGameLobby.h"

#include "platform/scene/CloneMap.h"

namespace gs {

void CloudGameLobby::RemapReferences(const CloneMap& map) {
    map.Remap(playerNamesParent);
    map.Remap(startCloudGameButton);
    map.Remap(keyText);
    for (Handle<GeneralText>& label : playerNames) map.Remap(label);
}

void CloudGameLobby::Awake() {
    // A copy can arrive with labels already in the list; emptying it first keeps each label in
    // once.
    playerNames.clear();
    if (!playerNamesParent) return;
    for (int i = 0; i < playerNamesParent->ChildCount(); ++i)
        if (GeneralText* label = playerNamesParent->Child(i).GetComponent<GeneralText>())
            playerNames.emplace_back(label);
}

void CloudGameLobby::Activate(const std::string& key, bool asServer, Start start) {
    if (keyText) keyText->SetText(key);
    if (GeneralButton* button = startCloudGameButton.Get()) {
        button->Object().SetActive(asServer);
        if (start) {
            button->SetButtonInteractable(true);
            Handle<GeneralButton> self(button);
            Handle<CloudGameLobby> lobby(this);
            button->ResetCallbackTo([self, lobby, start] {
                if (self) self->SetButtonInteractable(false);
                // The players are counted at the press, not at Activate; a lobby that is gone or
                // has no name source counts as 0.
                const int players =
                    lobby && lobby->lobbyPlayers ? static_cast<int>(lobby->lobbyPlayers().size()) : 0;
                start(players);
            });
        }
    }
    displaying = true;
    ShowNames();
}

void CloudGameLobby::Close() {
    displaying = false;
    if (startCloudGameButton) startCloudGameButton->ClearCallbacks();
    for (const Handle<GeneralText>& label : playerNames)
        if (label) label->Object().SetActive(false);
}

void CloudGameLobby::Update() {
    if (displaying) ShowNames();
}

void CloudGameLobby::ShowNames() {
    for (const Handle<GeneralText>& label : playerNames)
        if (label) label->Object().SetActive(false);
    const std::vector<std::string> names = lobbyPlayers ? lobbyPlayers() : std::vector<std::string>();
    // Names beyond the last label are dropped: with 4 labels and 5 names the fifth is not shown,
    // though it still counts towards minPlayers.
    for (size_t i = 0; i < names.size() && i < playerNames.size(); ++i) {
        if (!playerNames[i]) continue;
        playerNames[i]->Object().SetActive(true);
        playerNames[i]->SetText(names[i]);
    }
    if (GeneralButton* button = startCloudGameButton.Get()) {
        const bool enough = static_cast<int>(names.size()) >= minPlayers;
        button->SetButtonInteractable(enough);
        button->SetTextAlpha(enough ? 1.0f : disabledAlpha);
    }
}

}  // namespace gs
