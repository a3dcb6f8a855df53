#pragma once

#include <vector>

#include "ui/ScreenTable.h"

namespace gs {

class HUD;
class SceneObject;
class SceneRuntime;

// The HUD as a screen table, and the templates of its own widgets, made in
// code: the target marker with its weapon row and slot, the respawn overlay's
// home marker and direction arrow, and the top bar's menu button. Build puts
// the in-game screen's blocks and the HUD's own nodes on a screen canvas, in
// drawing order, and binds the HUD's fields to them by name; the respawn
// overlay lies flat on the board in the 3D scene.
class HudTemplates {
public:
    // The templates, by name.
    static constexpr const char* TARGET_MARKER = "PawnTargetPrefab";
    static constexpr const char* TARGET_GROUP = "PawnTargetGroupPrefab";
    static constexpr const char* TARGET_ITEM = "PawnTargetItemPrefab";
    // The symbol a target marker shows (the interface symbols' own).
    static constexpr const char* TARGET_SYMBOL = "PawnTarget";
    static constexpr const char* HOME_SELECTOR = "homeSelector";
    static constexpr const char* DIRECTION_ARROW = "tileClickDirectionMarkerPrefab";
    static constexpr const char* MENU_BUTTON = "menuButtonPrefab";

    // How far above the board the respawn overlay lies, world units.
    static constexpr float overlayHeight = 0.03f;

    // Registers the HUD's templates, replacing templates of the same names. The
    // blocks' templates (GuiTemplates) must be registered too.
    static void Register(SceneRuntime& runtime);
    // The rows of the in-game screen: the blocks' and the HUD's own, in drawing order.
    static std::vector<ScreenNode> Screen();
    // Builds the screen on `canvas` (a screen canvas) and the respawn overlay as
    // a root object of the scene being built, and gives the HUD bound to them.
    static HUD& Build(SceneObject& canvas);
};

}  // namespace gs
