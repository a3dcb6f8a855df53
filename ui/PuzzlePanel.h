#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/GuideScreen.h"
#include "ui/PuzzleLevelController.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"

namespace gs {

class SceneObject;

// The puzzle mode's part of the in-game screen, in its upper right corner:
// the collection's title, the level's name (in development releases a press
// on it skips to the next level), the round limit, the damage the robot has
// taken with the health symbol, and under them the level buttons. The HUD
// builds it once per scene and shows the puzzle mode's labels on it.
class PuzzlePanel : public Component {
public:
    Handle<GeneralRichText> levelCollectionText;
    Handle<GeneralRichText> levelNameText;
    Handle<GeneralButton> levelTextButton;
    Handle<GeneralRichText> maxRoundsText;
    Handle<GeneralRichText> damageSymbol;
    Handle<GeneralRichText> damageText;
    Handle<PuzzleLevelController> controller;

    // Builds the panel as the first child of `parent` (drawn beneath the rest
    // of the screen), anchored to its upper right corner.
    static PuzzlePanel& Build(SceneObject& parent);

    // The level's labels: "max rounds: {n}" unless hidden; the skip button only with an action.
    void Show(const GuideScreen::PuzzleLabels& labels);
    // The damage count with the health symbol; nothing at 0.
    void ShowDamage(int damage);
};

}  // namespace gs
