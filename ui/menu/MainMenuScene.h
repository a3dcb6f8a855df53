#pragma once

#include <string>

#include "ui/menu/MainMenu.h"

namespace gs {

class SceneObject;
class SceneRuntime;

// Builds the main-menu scene into the scene being built: the board backdrop
// (the board's templates and registries, the menu's decor board with its
// camera and lights, the backdrop component), the robot showroom far off to
// one side with its own camera, and the menu's canvas laid out from screen
// tables: the title, the version, every panel with its buttons, lists, slider
// options, name input and colour toggles, the action panel, the progress bar
// and the hand-over notice. The menu's controller, its panels and every scene
// reference are wired on the canvas object. The templates the menu copies
// (its buttons, slider options, colour toggle, name input, list item,
// collection title and grid placeholder, symbols) are registered first.
class MainMenuScene {
public:
    // The names of the menu's templates.
    static constexpr const char* MENU_BUTTON = "MenuButton";
    static constexpr const char* SLIDER_OPTION = "MenuSliderOption";
    static constexpr const char* COLOR_TOGGLE = "MenuColorToggle";
    static constexpr const char* NAME_INPUT = "MenuNameInput";
    static constexpr const char* COURSE_ITEM = "CourseInfoItem";
    static constexpr const char* COLLECTION_TITLE = "MenuCollectionTitle";
    static constexpr const char* PLACEHOLDER = "MenuPlaceholder";
    static constexpr const char* OPTIONS_SYMBOL = "MenuOptionsSymbol";
    static constexpr const char* RATE_ME_SYMBOL = "MenuRateMeSymbol";
    // The canvas object, which also holds the controller.
    static constexpr const char* CANVAS = "MainMenu";
    // Pixels of the showroom's texture.
    static constexpr int showroomTextureSize = 512;
    // The layer of the robot showroom, drawn only by its own camera.
    static constexpr int showroomLayer = 9;

    struct Options {
        MainMenu::Services services;
        // Build the 3D board behind the menu and the showroom's robots (off: a
        // quick menu for tests, on a plain background).
        bool backdrop = true;
        // The privacy policy's page (empty: the menu's own).
        std::string privacyPolicyAddress;
    };

    // Registers the menu's templates (and the in-game blocks and miniature
    // pieces they use), replacing templates of the same names.
    static void RegisterTemplates(SceneRuntime& runtime);
    // Builds the whole menu; gives the controller, whose canvas object is
    // where the shell adds its changelog.
    static MainMenu& Build(SceneRuntime& runtime, const Options& options);
};

}  // namespace gs
