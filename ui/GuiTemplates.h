#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ui/ScreenTable.h"

namespace gs {

class CardSymbol;
class SceneObject;
class SceneRuntime;

// Registers the templates of the in-game screen's building blocks, each made
// in code from a screen table: the interface templates of the registry that
// they copy (the round action button, the message and information strips, the
// text pop-up and its buttons, the annotation, every icon (SymbolTemplates),
// the cards, slots and card rows (CardTemplates)), and the blocks themselves,
// which a screen copies into place: the info drawer, the hand drawer, the
// countdown clock, the action panel, the message service and the hand-over
// notice. The registry's names are the defaults of PrefabManager::GUI.
class GuiTemplates {
public:
    // The blocks, by the names a screen table copies them under.
    static constexpr const char* INFO_DRAWER = "InfoDrawer";
    static constexpr const char* HAND_DRAWER = "HandDrawer";
    static constexpr const char* COUNTDOWN_CLOCK = "CountdownClock";
    static constexpr const char* ACTION_PANEL = "ActionPanel";
    static constexpr const char* GAME_MESSAGES = "GameMessages";
    static constexpr const char* PLAYER_NOTIFIER = "PlayerNotifier";
    // The text button of the pop-ups.
    static constexpr const char* POP_UP_BUTTON = "popUpButton";
    // The card rows' templates, by the names of the registry's interface group.
    static constexpr const char* EMPTY = "emptyPrefab";
    static constexpr const char* CARD = "cardPrefab";
    static constexpr const char* REGISTER_SLOT = "registerSlotPrefab";
    static constexpr const char* HAND_SLOT = "handSlotPrefab";
    static constexpr const char* SLOT_CONTAINER = "slotContainerUiPrefab";
    // The information drawer's parts: the label template, the equipment card and the content.
    static constexpr const char* COOL_TEXT = "coolText";
    static constexpr const char* EQUIPMENT_ITEM = "equipmentItemPrefab";
    static constexpr const char* PLAYER_INFO = "PlayerInfo";

    // The info drawer's resting heights and the hand drawer's lowered and raised y.
    static constexpr float drawerClosedHeight = 70.0f;
    static constexpr float drawerOpenHeight = 330.0f;
    static constexpr float handLowered = -260.0f;
    static constexpr float handRaised = 240.0f;

    // The canvas the in-game screen is laid out on: 1080 units high whatever
    // the window (the width follows the window's aspect), so that a landscape
    // desktop window and a wide phone screen show the same layout.
    static constexpr glm::vec2 referenceResolution{1920.0f, 1080.0f};
    static constexpr float matchWidthOrHeight = 1.0f;

    // Registers every template, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
    // Makes `object` a screen canvas scaled as above.
    static void SetUpCanvas(SceneObject& object);
    // The rows that put every block in its place on the in-game screen, in
    // drawing order: the info drawer and the hand drawer at the bottom, the
    // action panel at the bottom right, the clock and the two strips hanging
    // from the top, the pop-up layer and the hand-over notice over all.
    static std::vector<ScreenNode> BlockScreen();
    // Hooks the blocks of a BlockScreen to each other: the action panel rides on the info drawer.
    static void Connect(const ScreenWidgets& screen);
    // The icon registered as `name`, or null.
    static const CardSymbol* Symbol(const SceneRuntime& runtime, std::string_view name);
};

}  // namespace gs
