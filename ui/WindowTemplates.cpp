/*
 * Builds the object templates that the in-game windows are copied from, and fills in a course card
 * from one of them. Most builders take the same path: a table of rows goes through Template, which
 * creates the root and its named nodes; the builder then looks nodes up by name, adds what the
 * table does not express, such as masks, grids and button wiring, and hands the nodes to the
 * window's own component. The templates live in the runtime under the names in WindowTemplates.
 * Order counts: a template that a row names must be registered before that row is built.
 */
#include "ui/WindowTemplates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "layouts/MiniBoard.h"
#include "layouts/MiniBoardPieces.h"
#include "model/BoardConfig.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/UiImage.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/BoardSelection.h"
#include "ui/ClassicGameEndMenu.h"
#include "ui/GuiTemplates.h"
#include "ui/InGameMenu.h"
#include "ui/PuzzleGameEndMenu.h"
#include "ui/ScreenStyles.h"
#include "ui/Shop.h"
#include "view/ShortAnimation.h"
#include "widgets/CardSymbol.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/RichTextFontAwesome.h"

namespace gs {

namespace {

using A = ScreenAnchor;

// Red, green, blue and alpha, each from 0 to 255. The window's 250 lets a trace of the background
// through; the card and the query are opaque.
constexpr std::uint32_t cardColor = PackRgba(58, 60, 66, 255);
constexpr std::uint32_t windowColor = PackRgba(24, 24, 24, 250);
constexpr std::uint32_t queryColor = PackRgba(30, 31, 35, 255);
// The end screens darken the board a little less than a notice does.
constexpr float endScreenShade = 0.7f;
// The in-game menu's panel.
constexpr float menuWidth = 540.0f;

// Creates the template `name`, places its root and builds `rows` below it. A row with an empty
// parent hangs on the root. The result finds nodes by name, so a name looked up later must be
// unique within its table. `root` is written without a check and must not be null.
ScreenWidgets Template(SceneRuntime& runtime, const std::string& name, A anchor, glm::vec4 rect,
                       const std::vector<ScreenNode>& rows, SceneObject** root) {
    SceneObject& object = runtime.CreateTemplate(name);
    ScreenTable::Place(object, anchor, rect);
    *root = &object;
    return ScreenTable::Build(object, rows);
}

// The UTF-8 text of an icon of the icon font, or empty.
std::string Icon(std::string_view name) {
    // A name the symbol table lacks gives an empty text, so a mistyped icon shows as a blank
    // instead of stopping the build.
    const std::string* glyph = RichTextFontAwesome::Symbols().get(std::string(name));
    return glyph ? *glyph : std::string();
}

// Stretches a node vertically along its parent's left edge, `width` wide.
void LeftColumn(SceneObject& node, float width) {
    // Both horizontal anchors are 0, so sizeDelta.x is the width itself. The vertical ones span 0
    // to 1, so sizeDelta.y is the difference from the parent's height, here none: `width` 540 in a
    // parent 900 high gives 540 by 900. The node must have a RectTransform.
    RectTransform* rect = node.GetComponent<RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = {0.0f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {width, 0.0f};
}

// A pill button of the windows: an icon at its left, the label, and the set
// state's mark at its right.
void MenuButton(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The rows run from back to front: shadow, outline, then the face with its contents. The label
    // is 120 narrower than the face and shifted right by 16, which leaves 76 free at the left for
    // the icon (22 + 44 = 66) and 44 at the right for the bar (22 + 22).
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::MENU_BUTTON, A::TOP_CENTER, {0, 0, 420, 60},
                 {
                     {"Shadow", "", "", A::STRETCH, {3, -5, 0, 0}, "pillShadow", "", ""},
                     {"Outline", "", "", A::STRETCH, {0, 0, 4, 4}, "pillOutline", "", ""},
                     {"Face", "", "", A::STRETCH, {0, 0, 0, 0}, "pillFace", "", ""},
                     {"Icon", "Face", "", A::LEFT, {22, 0, 44, 44}, "smallIcon", "", ""},
                     {"Label", "Face", "", A::STRETCH, {16, 0, -120, 0}, "buttonLabel", "", ""},
                     {"Bar", "Face", "", A::RIGHT, {-22, 0, 22, 22}, "buttonBar", "", ""},
                 },
                 &root);
    // The clickable control sits on the face, while the GeneralButton sits on the root and points
    // to it. A copy is therefore found, and named in WidgetReport's line, by its root and not as
    // "Face".
    Button& control = nodes.Find("Face")->AddComponent<Button>();
    control.targetGraphic = nodes.Get<UiImage>("Face");
    GeneralButton& button = root->AddComponent<GeneralButton>();
    button.button = &control;
    button.background = nodes.Get<UiImage>("Face");
    button.outline = nodes.Get<UiImage>("Outline");
    button.shadow = nodes.Get<UiImage>("Shadow");
    button.activationBar = nodes.Get<UiImage>("Bar");
    // The mark is off in the template, so a new copy starts out unset.
    button.activationBar->SetEnabled(false);
    button.text = nodes.Get<GeneralRichText>("Label");
    button.startSymbol = nodes.Get<RichTextFontAwesome>("Icon");
    button.text->SetAlignment(TextAnchor::MIDDLE_LEFT);
    button.ShowOutline(false);
}

// Gives a copied menu button its icon and label.
GeneralButton* Labelled(const ScreenWidgets& nodes, const std::string& name, const char* icon,
                        const std::string& label) {
    // Works on the copy that the table made, so the shared template keeps its empty label and
    // icon. A missing node gives null, which then ends up in the menu's field.
    GeneralButton* button = nodes.Get<GeneralButton>(name);
    if (!button) return nullptr;
    button->SetText(label);
    if (RichTextFontAwesome* glyph = button->startSymbol.Get()) glyph->SetText(Icon(icon));
    return button;
}

// --- The workshop window ---

void ShopWindow(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The viewport is 150 lower than the panel and shifted down by 50. Of the panel's 850 that
    // leaves 125 at the top, clear of the hint, which ends at 106, and 25 at the bottom.
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::SHOP_WINDOW, A::STRETCH, {0, 0, 0, 0},
                 {
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                     {"Panel", "", "", A::CENTER, {0, 0, 820, 850}, "panel", "", ""},
                     {"Symbol", "Panel", "", A::TOP_LEFT, {28, -22, 64, 64}, "icon", "Shopping", ""},
                     {"Title", "Panel", "", A::TOP_STRETCH, {50, -24, -160, 50}, "title", "Workshop", ""},
                     {"Hint",
                      "Panel",
                      "",
                      A::TOP_STRETCH,
                      {50, -76, -160, 30},
                      "caption",
                      "Tap an item to install it in your robot",
                      ""},
                     {"Viewport", "Panel", "", A::STRETCH, {0, -50, -40, -150}, "catcher", "", ""},
                     {"Content", "Viewport", "", A::TOP_STRETCH, {0, 0, 0, 0}, "", "", ""},
                 },
                 &root);
    // These lookups are used unchecked: the row's style has to supply the component asked for, so
    // changing a style or a name in the table means changing the lines below it too.
    nodes.Get<RaycastBlockerUI>("Blocker")->SetAlpha(0.5f);
    nodes.Get<GeneralImage>("Panel")->SetColor(windowColor);
    nodes.Get<GeneralText>("Title")->SetTextFontSize(40);
    // Mask and scrolling share the viewport node, and the content must stay its child to be
    // clipped and moved. The viewport is 820 - 40 = 780 wide, which leaves 20 on either side of a
    // shop item of 740. The content starts with no height of its own.
    nodes.Find("Viewport")->AddComponent<RectMask>();
    ScrollRect& scroll = nodes.Find("Viewport")->AddComponent<ScrollRect>();
    scroll.viewport = nodes.Find("Viewport")->GetComponent<RectTransform>();
    scroll.content = nodes.Find("Content")->GetComponent<RectTransform>();
    Shop& shop = root->AddComponent<Shop>();
    shop.shopWindowContent = nodes.Find("Content")->GetComponent<RectTransform>();
}

void ShopItem(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The symbol parents are empty holders and the texts are blank; the item shown supplies both.
    // The blocker is the last row, so it lies over the rest of the card.
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::SHOP_ITEM, A::BOTTOM_CENTER, {0, 0, 740, 200},
                 {
                     {"Back", "", "", A::STRETCH, {0, 0, 0, 0}, "tab", "", ""},
                     {"SymbolParent", "", "", A::LEFT, {30, 0, 130, 130}, "", "", ""},
                     {"ClassSymbolParent", "", "", A::TOP_RIGHT, {-18, -14, 48, 48}, "", "", ""},
                     {"Name", "", "", A::TOP_STRETCH, {75, -18, -230, 44}, "title", "", ""},
                     {"Information", "", "", A::TOP_STRETCH, {75, -68, -230, 40}, "body", "", ""},
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                 },
                 &root);
    nodes.Get<GeneralImage>("Back")->SetColor(cardColor);
    nodes.Get<GeneralRichText>("Information")->SetTextFontSize(24);
    // Fully transparent, so the card under the blocker stays visible.
    nodes.Get<RaycastBlockerUI>("Blocker")->SetAlpha(0.0f);
}

void ShopItemQuery(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const std::string button = GuiTemplates::POP_UP_BUTTON;
    // The two buttons are copies of the pop-up button, a template that has to exist before
    // Register runs.
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::SHOP_ITEM_QUERY, A::STRETCH, {0, 0, 0, 0},
                 {
                     {"Shade", "", "", A::STRETCH, {0, 0, 0, 0}, "panel", "", ""},
                     {"Question",
                      "",
                      "",
                      A::TOP_STRETCH,
                      {0, -26, -40, 40},
                      "buttonLabel",
                      "Install this item in your robot?",
                      ""},
                     {"Buttons", "", "", A::BOTTOM_STRETCH, {0, 34, 0, 56}, "", "", ""},
                     {"Cancel", "Buttons", button, A::CENTER, {0, 0, 230, 56}, "", "Cancel", ""},
                     {"Install", "Buttons", button, A::CENTER, {0, 0, 230, 56}, "", "Install", ""},
                 },
                 &root);
    nodes.Get<GeneralImage>("Shade")->SetColor(queryColor);
    // The grid places the buttons, so the centre positions in their rows do not count. Two cells
    // of 230 and a gap of 24 make a centred row 484 wide; another button only needs another row
    // under "Buttons".
    GridLayoutGroup& row = nodes.Find("Buttons")->AddComponent<GridLayoutGroup>();
    row.cellSize = {230, 56};
    row.spacing = {24, 0};
    row.constraint = GridLayoutGroup::Constraint::FIXED_ROW_COUNT;
    row.constraintCount = 1;
    row.childAlignment = ChildAlignment::MIDDLE_CENTER;
    // The confirmation is the light one.
    if (GeneralButton* install = nodes.Get<GeneralButton>("Install"))
        if (UiImage* face = install->background.Get()) face->color = PackedToColor(GeneralColors::darkGreen);
}

// --- The in-game menu ---

struct MenuEntry {
    const char* name;
    const char* icon;
    const char* label;
};

// The order here is both the order down the panel and the order of the `fields` array in Menu,
// which is matched by index. An entry added, removed or moved here needs the same change there.
const std::array<MenuEntry, 9>& MenuEntries() {
    static const std::array<MenuEntry, 9> entries = {{
        {"Quit", "SignOut", "Quit game"},
        {"Help", "Question", "Help"},
        {"Replay", "Replay", "Replay last round"},
        {"Priority", "Signs", "Robot priority"},
        {"LocatePlayer", "Location", "Locate my robot"},
        {"LocateCheckpoint", "Flag", "Locate next checkpoint"},
        {"BreadCrumbs", "CircleDot", "Show robot trail"},
        {"AiPath", "Lightbulb", "Show suggested path"},
        {"InnerWalls", "SquareFrame", "Highlight inner walls"},
    }};
    return entries;
}

void Menu(SceneRuntime& runtime) {
    const std::string button = WindowTemplates::MENU_BUTTON;
    std::vector<ScreenNode> rows = {
        {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
        {"Panel", "", "", A::LEFT, {0, 0, menuWidth, 1080}, "panel", "", ""},
        {"Title", "Panel", "", A::TOP_STRETCH, {20, -22, -80, 50}, "title", "Menu", ""},
    };
    // Offsets go down from the panel's top, 68 apart: a button of 60 and a gap of 8. The nine
    // entries start at -96 and the last at -640, so `y` leaves the loop at -708.
    float y = -96.0f;
    for (const MenuEntry& entry : MenuEntries()) {
        rows.push_back(
            {entry.name, "Panel", button, A::TOP_CENTER, {0, y, menuWidth - 60.0f, 60}, "", "", ""});
        y -= 68.0f;
    }
    // The development block follows the last entry, so it moves along when entries are added. It
    // starts at -712 and is 330 high, which ends it at 1042, inside a panel of 1080; one more
    // entry would push it to 1110.
    rows.push_back({"Dev", "Panel", "", A::TOP_STRETCH, {0, y - 4.0f, 0, 330}, "", "", ""});
    rows.push_back({"DevTitle", "Dev", "", A::TOP_STRETCH, {20, 0, -80, 30}, "caption", "Development", ""});
    rows.push_back({"DevButtons", "Dev", "", A::TOP_STRETCH, {0, -38, -40, 300}, "", "", ""});
    // Labels are matched to commands by index and read for as many entries as `dev` has, so both
    // lists must keep the same length and order. Each command string also serves as the node's
    // name, by which the font size loop finds the button again.
    const std::vector<std::string>& dev = WindowTemplates::DevCommands();
    static const std::array<const char*, 10> devLabels = {
        "Error log", "Win",       "Forfeit",  "Kill robot",  "Fire all",
        "Auto-play", "Damage +1", "Workshop", "Show target", "Respawn"};
    for (size_t i = 0; i < dev.size(); ++i)
        rows.push_back({dev[i],
                        "DevButtons",
                        GuiTemplates::POP_UP_BUTTON,
                        A::CENTER,
                        {0, 0, 230, 46},
                        "",
                        devLabels[i],
                        ""});

    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::IN_GAME_MENU, A::STRETCH, {0, 0, 0, 0}, rows, &root);
    SceneObject& panel = *nodes.Find("Panel");
    // Replaces the placement from the table: the fixed height of 1080 gives way to the full height
    // of the parent.
    LeftColumn(panel, menuWidth);
    // Ten buttons in two columns make five rows: 5 * 46 + 4 * 8 = 262 high, within the node's 300.
    // Across, 2 * 230 + 16 = 476 fits into 540 - 40 = 500.
    GridLayoutGroup& grid = nodes.Find("DevButtons")->AddComponent<GridLayoutGroup>();
    grid.cellSize = {230, 46};
    grid.spacing = {16, 8};
    grid.constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
    grid.constraintCount = 2;
    grid.childAlignment = ChildAlignment::UPPER_CENTER;
    for (const std::string& name : dev)
        if (GeneralButton* devButton = nodes.Get<GeneralButton>(name)) devButton->SetTextFontSize(20);

    // The component sits on the panel, not on the root, so the blocker is its sibling and has to
    // be handed over by reference.
    InGameMenu& menu = panel.AddComponent<InGameMenu>();
    menu.raycastBlocker = nodes.Get<RaycastBlockerUI>("Blocker");
    const std::array<MenuEntry, 9>& entries = MenuEntries();
    // Pointers to the menu's handles, in the order of MenuEntries, so that one loop can fill them.
    // A wrong order would still compile and would give a button another one's icon, label and
    // role.
    std::array<Handle<GeneralButton>*, 9> fields = {
        &menu.quitButton,
        &menu.helpButton,
        &menu.replayButton,
        &menu.priorityButton,
        &menu.locatePlayerButton,
        &menu.locateCheckpointButton,
        &menu.showRobotBreadCrumbsButton,
        &menu.showAiPathButton,
        &menu.hightlightInnerWallsButton,
    };
    for (size_t i = 0; i < entries.size(); ++i)
        *fields[i] = Labelled(nodes, entries[i].name, entries[i].icon, entries[i].label);
    // The heading and the button grid both hang below this node, so the one handle covers the
    // whole development section.
    menu.devButtonsParent = nodes.Find("Dev");
}

// --- The end screens ---

// Three star copies under `parent`, each in a holder of its own, `spacing` apart.
std::array<Handle<CardSymbol>, 3> Stars(SceneRuntime& runtime, SceneObject& parent, float spacing,
                                        float size) {
    std::array<Handle<CardSymbol>, 3> stars;
    for (int i = 0; i < 3; ++i) {
        SceneObject& holder = parent.AddChild("StarParent" + std::to_string(i));
        // The holders sit at -spacing, 0 and +spacing around the parent's centre. With 80 and a
        // size of 60 the row reaches from -110 to 110, which fits the 300 of the classic end
        // screen.
        ScreenTable::Place(holder, A::CENTER, {spacing * float(i - 1), 0, size, size});
        SceneObject* star = runtime.Instantiate(WindowTemplates::STAR, &holder);
        // Without a star template the holder stays empty and the handle null, so users of the
        // array must allow for null entries.
        if (!star) continue;
        star->SetName("Star" + std::to_string(i));
        // The star fills its holder, so `size` on the holder alone decides how large it is drawn.
        ScreenTable::Place(*star, A::STRETCH, {0, 0, 0, 0});
        stars[size_t(i)] = star->GetComponent<CardSymbol>();
    }
    return stars;
}

void ClassicEnd(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::CLASSIC_END_MENU, A::STRETCH, {0, 0, 0, 0},
                 {
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                     {"BoardInfo", "", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
                     {"Stars", "", "", A::TOP_CENTER, {0, -330, 300, 80}, "", "", ""},
                     {"Flags", "", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
                     {"Hint", "", "", A::BOTTOM_STRETCH, {0, 8, -80, 34}, "hint", "", ""},
                 },
                 &root);
    nodes.Get<RaycastBlockerUI>("Blocker")->SetAlpha(endScreenShade);
    // The menu component goes on the root, which is also the object switched off at the end, so
    // the screen is hidden or shown as a whole.
    ClassicGameEndMenu& menu = root->AddComponent<ClassicGameEndMenu>();
    menu.raycastBlocker = nodes.Get<RaycastBlockerUI>("Blocker");
    menu.boardInfoParent = nodes.Find("BoardInfo");
    menu.flagParent = nodes.Find("Flags");
    menu.hint = nodes.Get<GeneralText>("Hint");
    menu.starsOnText = Stars(runtime, *nodes.Find("Stars"), 80.0f, 60.0f);
    // Hidden until a game ends.
    root->SetActive(false);
}

void PuzzleEnd(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const std::string button = GuiTemplates::POP_UP_BUTTON;
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::PUZZLE_END_MENU, A::STRETCH, {0, 0, 0, 0},
                 {
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                     {"Panel", "", "", A::CENTER, {0, 0, 900, 520}, "panel", "", ""},
                     {"Title", "Panel", "", A::TOP_STRETCH, {0, -30, -60, 56}, "title", "Level complete", ""},
                     {"Stars", "Panel", "", A::CENTER, {0, 30, 600, 200}, "", "", ""},
                     {"Buttons", "Panel", "", A::BOTTOM_STRETCH, {0, 40, 0, 56}, "", "", ""},
                     {"Exit", "Buttons", button, A::CENTER, {0, 0, 250, 56}, "", "Main menu", ""},
                     {"Restart", "Buttons", button, A::CENTER, {0, 0, 250, 56}, "", "Restart level", ""},
                     {"Next", "Buttons", button, A::CENTER, {0, 0, 250, 56}, "", "Next level", ""},
                 },
                 &root);
    nodes.Get<RaycastBlockerUI>("Blocker")->SetAlpha(endScreenShade);
    GeneralText* title = nodes.Get<GeneralText>("Title");
    title->SetAlignment(TextAnchor::MIDDLE_CENTER);
    title->SetTextFontSize(44);
    // Three cells of 250 and two gaps of 20 make 790, centred in a panel of 900. The buttons stand
    // in the order of their rows: exit, restart, next.
    GridLayoutGroup& row = nodes.Find("Buttons")->AddComponent<GridLayoutGroup>();
    row.cellSize = {250, 56};
    row.spacing = {20, 0};
    row.constraint = GridLayoutGroup::Constraint::FIXED_ROW_COUNT;
    row.constraintCount = 1;
    row.childAlignment = ChildAlignment::MIDDLE_CENTER;
    PuzzleGameEndMenu& menu = root->AddComponent<PuzzleGameEndMenu>();
    menu.raycastBlocker = nodes.Get<RaycastBlockerUI>("Blocker");
    menu.nextLevelButton = nodes.Get<GeneralButton>("Next");
    menu.restartLevelButton = nodes.Get<GeneralButton>("Restart");
    menu.exitButton = nodes.Get<GeneralButton>("Exit");
    // Larger than on the classic screen: centres 190 apart and 150 wide, so the row takes 2 * 190
    // + 150 = 530 of the node's 600.
    menu.starsOnText = Stars(runtime, *nodes.Find("Stars"), 190.0f, 150.0f);
    // Starts hidden, like the classic end screen.
    root->SetActive(false);
}

void CourseCardTemplate(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // CourseCard finds the miniature, name and information nodes by these strings. The miniature's
    // 190 by 190 is also the size CourseCard fits the drawing to, so the two must change together.
    const ScreenWidgets nodes =
        Template(runtime, WindowTemplates::COURSE_CARD, A::TOP_CENTER, {0, 0, 900, 250},
                 {
                     {"Back", "", "", A::STRETCH, {0, 0, 0, 0}, "panel", "", ""},
                     {"Miniature", "", "", A::LEFT, {30, 0, 190, 190}, "", "", ""},
                     {"Name", "", "", A::TOP_STRETCH, {125, -26, -310, 50}, "title", "", ""},
                     {"Information", "", "", A::TOP_STRETCH, {125, -84, -310, 40}, "body", "", ""},
                 },
                 &root);
    nodes.Get<GeneralText>("Name")->SetTextFontSize(42);
}

void SharedNames(SceneRuntime& runtime) {
    // Creates the text template only when the name is still free, so one registered earlier is
    // kept.
    if (!runtime.FindTemplate(WindowTemplates::COOL_TEXT)) {
        SceneObject* root = nullptr;
        Template(runtime, WindowTemplates::COOL_TEXT, A::CENTER, {0, 0, 100, 100}, {}, &root);
        // The table is empty, so the style goes straight onto the root. It must add the
        // GeneralRichText that the next line uses unchecked.
        ScreenStyles::Apply("buttonLabel", *root, "");
        if (Graphic* graphic = root->GetComponent<GeneralRichText>()->GetMaskableGraphic())
            graphic->raycastTarget = false;
    }
}

// --- The tile inspector ---

void Selection(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(WindowTemplates::BOARD_SELECTION);
    SceneObject& box = root.AddChild("Box");
    box.layer = BoardLayers::IGNORE_RAYCAST;
    // The box is 0.06 high and centred at 0.16, so its top is at 0.19. The symbol at 0.2 floats
    // just above it and is not buried in the box.
    box.SetLocalPosition({0.0f, 0.16f, 0.0f});
    box.AddComponent<MeshFilter>().SetSharedMesh(MeshBuilder::Box({0.96f, 0.06f, 0.96f}));
    auto material = std::make_shared<Material>(Shader::Unlit(), "SelectionBox");
    material->SetColor(glm::vec4(1.0f, 0.89f, 0.0f, 0.45f));
    material->SetBlendMode(Material::BlendMode::ALPHA);
    box.AddComponent<MeshRenderer>(material);

    // The symbol floats over the box on a small canvas of its own.
    SceneObject& symbolCanvas = root.AddChild("Symbol");
    symbolCanvas.layer = BoardLayers::IGNORE_RAYCAST;
    ScreenTable::Place(symbolCanvas, A::CENTER, {0, 0, 100, 100});
    symbolCanvas.SetLocalPosition({0.0f, 0.2f, 0.0f});
    // A canvas stands upright in its x-y plane; a quarter turn about x lays it flat over the
    // square.
    symbolCanvas.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    // Brings canvas units down to board units: 100 * 0.006 = 0.6, so the symbol is smaller than
    // the box of 0.96.
    symbolCanvas.SetLocalScale(glm::vec3(0.006f));
    symbolCanvas.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WORLD_SPACE;
    ScreenTable::Build(symbolCanvas,
                       std::vector<ScreenNode>{{"Glyph", "", "", A::STRETCH, {}, "icon", "Info", ""}});
    // Added last, when the box and the symbol already exist below the root.
    root.AddComponent<BoardSelection>();
}

}  // namespace

// The strings double as node names in the menu, and their order is the order of the labels there.
const std::vector<std::string>& WindowTemplates::DevCommands() {
    static const std::vector<std::string> commands = {
        "DisplayLogs_Callback",    "Win_Callback",          "Forfeit_Callback", "KillMainPlayerPawn_Callback",
        "FireAllWeapons_Callback", "ToggleAutoPlay",        "GivePlayerDamage", "GoShopping",
        "ShowPawnTarget",          "RespawnPlayer_Callback"};
    return commands;
}

// The menu button must come before Menu, whose rows copy it. The pop-up button and the star are
// used along the way and have to be registered before this call.
void WindowTemplates::Register(SceneRuntime& runtime) {
    SharedNames(runtime);
    MenuButton(runtime);
    ShopItem(runtime);
    ShopItemQuery(runtime);
    ShopWindow(runtime);
    Menu(runtime);
    CourseCardTemplate(runtime);
    ClassicEnd(runtime);
    PuzzleEnd(runtime);
    Selection(runtime);
    MiniBoardPieces::RegisterTemplates(runtime);
}

// Each row copies a template by name, so Register must have run before these rows are built. All
// four windows are stretched over the same parent.
std::vector<ScreenNode> WindowTemplates::WindowScreen() {
    return {
        {"Shop", "", SHOP_WINDOW, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"InGameMenu", "", IN_GAME_MENU, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"ClassicGameEndMenu", "", CLASSIC_END_MENU, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"PuzzleGameEndMenu", "", PUZZLE_END_MENU, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
    };
}

// Returns null when the card template is missing. Otherwise each part is optional: a missing text
// node or miniature is skipped and the rest of the card is still filled.
SceneObject* WindowTemplates::CourseCard(SceneRuntime& runtime, SceneObject& parent,
                                         const BoardConfig& layout) {
    SceneObject* card = runtime.Instantiate(COURSE_CARD, &parent);
    if (!card) return nullptr;
    SceneObject* name = card->FindChild("Name");
    SceneObject* information = card->FindChild("Information");
    if (GeneralText* text = name ? name->GetComponent<GeneralText>() : nullptr) text->SetText(layout.name);
    if (GeneralRichText* text = information ? information->GetComponent<GeneralRichText>() : nullptr)
        text->SetText(layout.info);
    SceneObject* holder = card->FindChild("Miniature");
    SceneObject* miniatureTemplate = runtime.FindTemplate(MiniBoardPieces::MINI_BOARD);
    if (holder && miniatureTemplate) {
        SceneObject& copy = runtime.Instantiate(*miniatureTemplate, holder);
        if (MiniBoard* miniature = copy.GetComponent<MiniBoard>()) {
            miniature->Init(layout);
            // The drawing is a fifth of its size delta; the holder shrinks it to fit.
            const RectTransform* rect = copy.GetComponent<RectTransform>();
            // Measured after Init has drawn the board. Without a RectTransform the size counts as
            // 1 by 1, which leads to no shrinking.
            const glm::vec2 drawn = rect ? rect->sizeDelta * copy.LocalScale().x : glm::vec2(1.0f);
            // The tighter side decides: a drawing of 380 by 240 gives min(0.5, 0.79) = 0.5 and
            // ends up 190 by 120. The lower bound of 1 avoids a division by zero, and the cap
            // below keeps a small board from being enlarged: 100 by 100 gives 1.9, used as 1.
            const float fit = std::min(190.0f / std::max(drawn.x, 1.0f), 190.0f / std::max(drawn.y, 1.0f));
            holder->SetLocalScale(glm::vec3(std::min(fit, 1.0f), std::min(fit, 1.0f), 1.0f));
        }
    }
    return card;
}

}  // namespace gs
