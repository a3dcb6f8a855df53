#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/ScreenTable.h"

namespace gs {

class BoardConfig;
class SceneObject;
class SceneRuntime;

// Registers the templates of the in-game windows, each made in code from a
// screen table: the workshop window with its item card and confirmation box,
// the in-game menu with its buttons, the classic and the puzzle end screens
// with the course card and the labels they copy, and the tile inspector's
// selection box that stands on the board. The label template is a shared name
// of the interface, registered only where no template of that name exists
// yet. Register the building blocks (GuiTemplates) first: the windows copy
// their buttons and the interface's icons (the items' and their classes'
// symbols, the flag, the star).
class WindowTemplates {
public:
    // The windows, by the names the in-game screen copies them under.
    static constexpr const char* SHOP_WINDOW = "shopWindowPrefab";
    static constexpr const char* SHOP_ITEM = "shopItemPrefab";
    static constexpr const char* SHOP_ITEM_QUERY = "ShopItemQueryPrefab";
    static constexpr const char* IN_GAME_MENU = "inGameMenuPrefab";
    static constexpr const char* MENU_BUTTON = "menuButtonPrefab";
    static constexpr const char* CLASSIC_END_MENU = "classicGameEndMenuPrefab";
    static constexpr const char* PUZZLE_END_MENU = "puzzleGameEndMenuPrefab";
    static constexpr const char* COURSE_CARD = "endCourseCardPrefab";
    // The interface's own icons and label that the windows copy.
    static constexpr const char* INFO_FLAG = "InfoFlag";
    static constexpr const char* STAR = "Star";
    static constexpr const char* COOL_TEXT = "coolText";
    static constexpr const char* BOARD_SELECTION = "boardSelectionPrefab";

    // The developer commands of the in-game menu, in the order of their buttons.
    static const std::vector<std::string>& DevCommands();

    // Registers every template, replacing those of the same names (the shared ones only where missing).
    static void Register(SceneRuntime& runtime);
    // The rows that put the windows on the in-game screen, over the blocks:
    // the workshop window, the in-game menu and the two end screens, each
    // hidden until it is opened (the menu lies closed beside the screen).
    static std::vector<ScreenNode> WindowScreen();

    // A course card for `layout` under `parent`: its name, its description and its miniature; null without
    // the template.
    static SceneObject* CourseCard(SceneRuntime& runtime, SceneObject& parent, const BoardConfig& layout);
};

}  // namespace gs
