#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/scene/Handle.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class Label;

// The main menu's panel of what changed since the version the player ran
// last. At every menu start it decides whether to show itself: after an
// update (not on the first run ever) it lists the newest versions' changes,
// at most 12 changes and only whole versions; with the game manager's
// always-display switch it lists them whatever has run. Either way it records
// the running version in the "ApplicationData" record and saves it the first
// time that version runs.
class Changelog : public GeneralUiElement {
public:
    // The most changes the panel lists, and its greatest height.
    static constexpr int maxChanges = 12;
    static constexpr float maxHeight = 1280.0f;

    // The panel's height beyond its text (scene setting).
    float heightOffset = 80.0f;
    // The text label of the panel.
    Handle<Label> text;
    // The changes by version, in the order the versions came out.
    OrderedMap<std::string, std::vector<std::string>> changes;

    // Decides and shows or hides the panel, and records the running version.
    void Activate();
    // Hides the panel (its close button).
    void Close_Callback();
    // Appends a change under `version`, adding the version at its first change.
    void AddChange(const std::string& version, const std::string& change);

    // The panel text for the versions `seen` (oldest first), or every version with `all`.
    std::string ChangesText(const std::vector<std::string>& seen, bool all);
    // Fills `changes` with the game's change list (emptied first).
    void FillChanges();
};

}  // namespace gs
