/*
 * Builds the main menu from code: first reusable templates, then a canvas whose panels come from
 * tables of rows that refer to those templates by name. MainMenuScene::Build drives the work in a
 * fixed order: templates, the optional 3D board and robot showroom, the canvas with its two menu
 * components, the panels, the overlay, and last the links to the showroom. Building a table gives
 * back its widgets by node name, and those the menu needs later are stored in fields of MainMenu.
 * Presses travel the other way, through callbacks that hold a pointer to MainMenu. A node name
 * therefore ties a row to its lookups, and the two must change together.
 */
#include "ui/menu/MainMenuScene.h"

#include <string>
#include <vector>

#include "assets/BoardAssets.h"
#include "layouts/MiniBoardPieces.h"
#include "model/GameManager.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectMask.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/gui/UiImage.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/CloudGameLobby.h"
#include "ui/GuiTemplates.h"
#include "ui/OnlinePanels.h"
#include "ui/PawnCatwalk.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/ScreenStyles.h"
#include "ui/ScreenTable.h"
#include "ui/WaitingDisplay.h"
#include "ui/menu/CourseInfoItem.h"
#include "ui/menu/MainMenuPanels.h"
#include "ui/menu/MainMenuSliderOption.h"
#include "ui/menu/PlayMainScene.h"
#include "view/BoardScenes.h"
#include "view/ConfigurationManager.h"
#include "view/PrefabManager.h"
#include "widgets/CardSymbol.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/RichTextFontAwesome.h"
#include "widgets/UiObjectScaler.h"

namespace gs {

namespace {

using A = ScreenAnchor;
using S = MainMenuScene;

// The colours of the colour toggles, in child order.
constexpr uint32_t kChoiceColors[] = {
    PackRgba(230, 60, 50, 255),  PackRgba(40, 120, 230, 255),  PackRgba(60, 185, 75, 255),
    PackRgba(250, 200, 40, 255), PackRgba(160, 80, 210, 255),  PackRgba(245, 130, 30, 255),
    PackRgba(40, 200, 200, 255), PackRgba(235, 235, 235, 255),
};

// The background of a course item. Its alpha of 235 out of 255 lets about 8 % of what lies behind
// show through.
constexpr uint32_t kItemColor = PackRgba(44, 46, 52, 235);

// Makes a template's root, places it and fills it with child nodes. A row reads: name, parent
// (empty for the root itself), template to instantiate (empty for a plain node), anchor, rectangle
// as x, y, width and height, style, text and callback key. On a stretched side the width or height
// is added to the parent's, so -32 leaves 16 on either side. In the tables of this code a parent
// stands before its children.
ScreenWidgets Template(SceneRuntime& runtime, const std::string& name, A anchor, glm::vec4 rect,
                       const std::vector<ScreenNode>& rows, SceneObject** root) {
    SceneObject& object = runtime.CreateTemplate(name);
    ScreenTable::Place(object, anchor, rect);
    *root = &object;
    // The caller needs both results: the root, written through the pointer, to add components to,
    // and the named widgets to wire into them.
    return ScreenTable::Build(object, rows);
}

// Removes the component T from `object`, if it has one.
template <class T>
void Drop(SceneObject& object) {
    if (T* component = object.GetComponent<T>()) object.Runtime().DestroyImmediate(*component);
}

// A glyph of the icon font by name.
std::string Icon(const std::string& name) {
    // A name missing from the font's table gives an empty text, so the button or symbol shows no
    // glyph but is still built.
    const std::string* glyph = RichTextFontAwesome::Symbols().get(name);
    return glyph ? *glyph : std::string();
}

// --- Templates ---

void GlyphSymbol(SceneRuntime& runtime, const std::string& name, const std::string& icon) {
    // One glyph stretched over a square of 100 by 100. The CardSymbol on the root lists it as its
    // graphic, and whoever holds the symbol recolours it there without knowing the node's name.
    SceneObject* root = nullptr;
    const ScreenWidgets nodes = Template(runtime, name, A::CENTER, {0, 0, 100, 100},
                                         {{"Glyph", "", "", A::STRETCH, {}, "icon", icon, ""}}, &root);
    CardSymbol& symbol = root->AddComponent<CardSymbol>();
    // The list is filled before SetColor runs, so that the glyph is already among the symbol's
    // graphics when the colour is set.
    symbol.graphics = {nodes.Get<GeneralGraphic>("Glyph")};
    symbol.SetColor(GeneralColors::offWhite);
}

// A pill button with a label: the menu's text button.
void MenuButton(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // Later rows are drawn over earlier ones, so the shadow lies at the bottom, then the outline,
    // then the face. The outline is 4 larger than the face in both directions, which leaves a rim
    // of 2 visible all round. The label is a child of the face and keeps 16 free at either end of
    // the pill.
    const ScreenWidgets nodes =
        Template(runtime, S::MENU_BUTTON, A::CENTER, {0, 0, 520, 90},
                 {
                     {"Shadow", "", "", A::STRETCH, {3, -5, 0, 0}, "pillShadow", "", ""},
                     {"Outline", "", "", A::STRETCH, {0, 0, 4, 4}, "pillOutline", "", ""},
                     {"Face", "", "", A::STRETCH, {0, 0, 0, 0}, "pillFace", "", ""},
                     {"Label", "Face", "", A::STRETCH, {0, 0, -32, 0}, "buttonLabel", "", ""},
                 },
                 &root);
    // The Button sits on the face, while the GeneralButton sits on the root and points at it. Code
    // that looks a menu button up by its node name therefore asks for the GeneralButton.
    Button& control = nodes.Find("Face")->AddComponent<Button>();
    control.targetGraphic = nodes.Get<UiImage>("Face");
    GeneralButton& button = root->AddComponent<GeneralButton>();
    button.button = &control;
    button.background = nodes.Get<UiImage>("Face");
    button.outline = nodes.Get<UiImage>("Outline");
    button.shadow = nodes.Get<UiImage>("Shadow");
    button.text = nodes.Get<GeneralRichText>("Label");
    button.playClickSound = GeneralButton::ClickSound::UI_CLICK;
    // A button that cannot be used is darker, its face still hiding the outline behind it.
    control.colors.disabledColor = {0.55f, 0.55f, 0.55f, 1.0f};
    // The size a label starts with. Panels with smaller or larger buttons override it on their own
    // instances, such as 24 for the two small ones of the first panel and 44 for the robot arrows.
    nodes.Get<GeneralRichText>("Label")->SetTextFontSize(34);
}

// A slider of whole steps under its label.
void SliderOption(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // Fill and handle each have an area of the track's size as their parent, because the slider
    // positions them relative to their parents. The track is 40 narrower than the row, so in a row
    // of 640 it is 600 wide. That leaves 20 at either end for the handle, which reaches 22 beyond
    // its centre when it stands at the first or last step.
    const ScreenWidgets nodes =
        Template(runtime, S::SLIDER_OPTION, A::CENTER, {0, 0, 640, 100},
                 {
                     {"Information", "", "", A::TOP_STRETCH, {0, 0, 0, 48}, "buttonLabel", "", ""},
                     {"Track", "", "", A::BOTTOM_STRETCH, {0, 18, -40, 14}, "grip", "", ""},
                     {"FillArea", "Track", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
                     {"Fill", "FillArea", "", A::STRETCH, {0, 0, 0, 0}, "buttonBar", "", ""},
                     {"HandleArea", "Track", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
                     {"Handle", "HandleArea", "", A::CENTER, {0, 0, 44, 44}, "buttonOutline", "", ""},
                 },
                 &root);
    nodes.Get<GeneralRichText>("Information")->SetAlignment(TextAnchor::MIDDLE_LEFT);
    nodes.Get<GeneralRichText>("Information")->SetTextFont(28, FontStyle::NORMAL);
    // The whole row takes the pointer, so a press anywhere on it sets the value.
    UiImage& hit = root->AddComponent<UiImage>();
    // Fully transparent, yet still a target for the pointer: the image is there for its area alone
    // and must not be removed as an empty graphic.
    hit.color = {0, 0, 0, 0};
    hit.raycastTarget = true;
    nodes.Get<UiImage>("Track")->color = PackedToColor(GeneralColors::lightGray);
    Slider& slider = root->AddComponent<Slider>();
    slider.fillRect = nodes.Get<RectTransform>("Fill");
    slider.handleRect = nodes.Get<RectTransform>("Handle");
    slider.targetGraphic = nodes.Get<UiImage>("Handle");
    // The template carries only the wiring. Title, texts and values differ from one option to the
    // next and are filled in on the instances by BuildPanels.
    MainMenuSliderOption& option = root->AddComponent<MainMenuSliderOption>();
    option.information = nodes.Get<GeneralRichText>("Information");
    option.slider = &slider;
}

// A disc in its colour, ringed while it is on.
void ColorToggle(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The swatch is drawn over the ring and is 12 smaller, so a band of 6 of the ring stays
    // visible round it.
    const ScreenWidgets nodes =
        Template(runtime, S::COLOR_TOGGLE, A::CENTER, {0, 0, 64, 64},
                 {
                     {"Ring", "", "", A::STRETCH, {0, 0, 0, 0}, "buttonOutline", "", ""},
                     {"Swatch", "", "", A::STRETCH, {0, 0, -12, -12}, "buttonFace", "", ""},
                 },
                 &root);
    // White leaves the toggle's tint unchanged when the two are multiplied. BuildPanels gives each
    // instance its colour through that tint, and a swatch of another colour here would shift them
    // all.
    nodes.Get<UiImage>("Swatch")->color = {1, 1, 1, 1};
    Toggle& toggle = root->AddComponent<Toggle>();
    // The toggle shows this graphic while it is on and hides it while it is off. The swatch is the
    // target graphic instead, which takes the tints for normal, highlighted, pressed and disabled.
    toggle.graphic = nodes.Get<UiImage>("Ring");
    toggle.targetGraphic = nodes.Get<UiImage>("Swatch");
}

// A one-line text entry with its placeholder and caret.
void NameInput(SceneRuntime& runtime) {
    // The private-join panel types its key into an instance of this template too, so a change to
    // the layout here reaches both the name and the key.
    SceneObject* root = nullptr;
    // Placeholder and text share one rectangle, so that typed text begins where the placeholder
    // did. Both keep 28 free at either end, which leaves 504 of the 560 for characters. The caret
    // is a child of the text and thus moves in its coordinates.
    const ScreenWidgets nodes =
        Template(runtime, S::NAME_INPUT, A::CENTER, {0, 0, 560, 80},
                 {
                     {"Outline", "", "", A::STRETCH, {0, 0, 4, 4}, "pillOutline", "", ""},
                     {"Background", "", "", A::STRETCH, {0, 0, 0, 0}, "pillFace", "", ""},
                     {"Placeholder", "", "", A::STRETCH, {0, 0, -56, 0}, "hint", "", ""},
                     {"Text", "", "", A::STRETCH, {0, 0, -56, 0}, "hint", "", ""},
                     {"Caret", "Text", "", A::LEFT, {0, 0, 3, 40}, "grip", "", ""},
                 },
                 &root);
    for (const char* name : {"Placeholder", "Text"}) {
        GeneralText* text = nodes.Get<GeneralText>(name);
        text->SetAlignment(TextAnchor::MIDDLE_LEFT);
        text->SetTextFontSize(32);
    }
    nodes.Get<GeneralText>("Text")->SetColor(GeneralColors::superWhite);
    nodes.Get<UiImage>("Caret")->color = PackedToColor(GeneralColors::offWhite);
    InputField& input = root->AddComponent<InputField>();
    // The field works on the Label itself, while font size, alignment and colour were set above
    // through the GeneralText of the same node. The style of the row provides both.
    input.textComponent = nodes.Get<Label>("Text");
    input.placeholder = nodes.Get<Label>("Placeholder");
    input.caret = nodes.Get<UiImage>("Caret");
    input.targetGraphic = nodes.Get<UiImage>("Background");
    input.characterLimit = 16;
}

// One entry of a course, puzzle or tutorial list.
void CourseItem(SceneRuntime& runtime) {
    // The item is 110 high but the parent of the mini board is 240, so a board fits inside the
    // background only once the item has been made taller. The names of the flags and stars are
    // generated below and looked up again by the same pattern, so the counts 6 and 3 must agree in
    // both places.
    std::vector<ScreenNode> rows = {
        {"Name", "", "", A::TOP_LEFT, {35, -10, 520, 52}, "body", "", ""},
        {"Flags", "", "", A::TOP_LEFT, {35, -64, 320, 34}, "", "", ""},
        {"Info", "", "", A::TOP_RIGHT, {-30, 0, 560, 110}, "body", "", ""},
        {"Source", "", "", A::BOTTOM_LEFT, {35, 16, 560, 30}, "caption", "", ""},
        {"MiniBoardParent", "", "", A::RIGHT, {-40, 0, 240, 240}, "", "", ""},
        {"Stars", "", "", A::RIGHT, {-120, 0, 120, 40}, "", "", ""},
    };
    // Flags are 32 wide at steps of 34, which leaves gaps of 2. The last one starts at 170 and
    // ends at 202, within the 320 of its parent.
    for (int i = 0; i < 6; ++i)
        rows.push_back({"Flag" + std::to_string(i),
                        "Flags",
                        "",
                        A::LEFT,
                        {34.0f * float(i), 0, 32, 32},
                        "body",
                        "",
                        ""});
    // The three stars stand at -38, 0 and 38 about the centre. With a width of 36 they reach from
    // -56 to 56 and fit the parent's 120. Their style is left empty here and applied further down.
    for (int i = 0; i < 3; ++i)
        rows.push_back({"Star" + std::to_string(i),
                        "Stars",
                        "",
                        A::CENTER,
                        {-38.0f + 38.0f * float(i), 0, 36, 36},
                        "",
                        "",
                        ""});
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, S::COURSE_ITEM, A::TOP_LEFT, {0, 0, 1040, 110}, rows, &root);

    UiImage& background = root->AddComponent<UiImage>();
    background.color = PackedToColor(kItemColor);
    background.raycastTarget = true;
    background.sprite = ScreenStyles::Sheet();
    // The rounded sprite is one region of the shared style sheet, so the sheet and the rectangle
    // have to be set together.
    background.spriteRect = ScreenStyles::SpriteRect(ScreenStyles::Sprite::ROUNDED);
    background.type = UiImage::Type::SLICED;
    background.border = glm::vec4(32.0f);
    // Sets how large the sliced corners appear: a border of 32 pixels divided by 32/18 pixels per
    // unit gives corners of 18 units, whatever the size of the item.
    background.pixelsPerUnit = 32.0f / 18.0f;
    RaycastBlockerUI& blocker = root->AddComponent<RaycastBlockerUI>();
    blocker.image = &background;

    GeneralRichText* name = nodes.Get<GeneralRichText>("Name");
    name->SetTextFont(34, FontStyle::BOLD);
    name->SetAlignment(TextAnchor::MIDDLE_LEFT);
    // A size fitter would shrink or grow the node to its text. Without it the row's fixed
    // rectangle holds, and the alignment set above works inside that width. The same goes for the
    // information text and the flags.
    Drop<ContentSizeFitter>(name->Object());
    GeneralRichText* info = nodes.Get<GeneralRichText>("Info");
    info->SetTextFontSize(24);
    info->SetAlignment(TextAnchor::MIDDLE_RIGHT);
    info->SetColor(GeneralColors::offWhite);
    Drop<ContentSizeFitter>(info->Object());
    for (int i = 0; i < 6; ++i) {
        GeneralRichText* flag = nodes.Get<GeneralRichText>("Flag" + std::to_string(i));
        flag->SetText(Icon("Flag"), 26);
        flag->SetColor(GeneralColors::red);
        Drop<ContentSizeFitter>(flag->Object());
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject* star = nodes.Find("Star" + std::to_string(i));
        // The style has to come first: it provides the rich text whose size is set on the next
        // line without a check for null.
        ScreenStyles::Apply("smallIcon", *star, "Star");
        star->GetComponent<GeneralRichText>()->SetTextFontSize(30);
        CardSymbol& symbol = star->AddComponent<CardSymbol>();
        symbol.graphics = {star->GetComponent<GeneralGraphic>()};
        // Stars start out gray. Each has a CardSymbol of its own, so each can be recoloured
        // separately.
        symbol.SetColor(GeneralColors::lightGray);
    }

    CourseInfoItem& item = root->AddComponent<CourseInfoItem>();
    item.rect = root->GetComponent<RectTransform>();
    // Holds a template's name and no object. RegisterTemplates registers the mini board pieces
    // before it makes this item.
    item.miniBoardTemplate = MiniBoardPieces::MINI_BOARD;
    item.miniBoardParent = nodes.Find("MiniBoardParent");
    item.starsParent = nodes.Find("Stars");
    // The stars' parent is a plain node without a style, so its element component is added by hand
    // and its rectangle linked here.
    nodes.Find("Stars")->AddComponent<GeneralUiElement>().rect = nodes.Get<RectTransform>("Stars");
    item.checkpointParent = nodes.Find("Flags");
    item.courseNameText = name;
    item.courseInformationText = info;
    item.sourceText = nodes.Get<GeneralText>("Source");
}

// The title is a square of 130, but its text is 520 wide, as much as four such squares side by
// side, so a heading reaches across the cells to its right. The placeholder is an empty square of
// the same size.
void ListTemplates(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets title =
        Template(runtime, S::COLLECTION_TITLE, A::TOP_LEFT, {0, 0, 130, 130},
                 {{"Text", "", "", A::LEFT, {0, 0, 520, 60}, "title", "", ""}}, &root);
    // A title longer than its 520 runs on in one line and does not wrap.
    title.Get<GeneralText>("Text")->SetHorizontalOverflow();
    runtime.CreateTemplate(S::PLACEHOLDER).AddComponent<RectTransform>().sizeDelta = {130, 130};
}

// --- The screen ---

// Finds the widget component T of a node, or null.
template <class T>
T* Get(const ScreenWidgets& nodes, std::string_view name) {
    return nodes.Get<T>(name);
}

// The rows of a panel's box with its title.
std::vector<ScreenNode> PanelBox(glm::vec4 rect, const std::string& title) {
    // The title takes the band from 28 to 88 below the top edge of the box and keeps 40 free at
    // either side. Rows appended by the callers should name "Box" as their parent and start below
    // that band, which is why the lists begin 100 from the top.
    return {
        {"Box", "", "", A::CENTER, rect, "panel", "", ""},
        {"Title", "Box", "", A::TOP_STRETCH, {0, -28, -80, 60}, "title", title, ""},
    };
}

// Makes an empty panel over the whole screen and appends it to the list in build order. Build
// takes the first entry as the main panel, so MAIN_PANEL has to be added before the others.
SceneObject& AddPanel(SceneObject& parent, const std::string& name, std::vector<SceneObject*>& all) {
    SceneObject& panel = parent.AddChild(name);
    ScreenTable::Place(panel, A::STRETCH, {0, 0, 0, 0});
    all.push_back(&panel);
    return panel;
}

// A vertical scroll view filling `box` below its title, its content growing with its children.
SceneObject& ScrollView(SceneObject& box, const std::string& name, glm::vec4 insets, float spacing,
                        bool grid) {
    SceneObject& view = box.AddChild(name);
    RectTransform& viewRect = view.AddComponent<RectTransform>();
    viewRect.anchorMin = {0, 0};
    viewRect.anchorMax = {1, 1};
    // The insets run left, top, right, bottom. The lower offset takes left and bottom, the upper
    // one takes right and top with their signs turned, as offsets from the upper corner point
    // inwards when negative.
    viewRect.SetOffsetMin({insets.x, insets.w});
    viewRect.SetOffsetMax({-insets.z, -insets.y});
    UiImage& hit = view.AddComponent<UiImage>();
    // An invisible surface that catches the pointer in the gaps between the entries, so that a
    // drag can start there too.
    hit.color = {0, 0, 0, 0};
    hit.raycastTarget = true;
    view.AddComponent<RectMask>();
    SceneObject& content = view.AddChild("Content");
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    // Anchored to the top edge with its pivot there as well, the content keeps its upper end in
    // place and grows downwards as entries are added. Its width follows the view, since the
    // anchors span it and the size adds nothing.
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1.0f};
    contentRect.sizeDelta = {0, 0};
    if (grid) {
        GridLayoutGroup& layout = content.AddComponent<GridLayoutGroup>();
        // The cell is 20 larger than the item's square in both directions, on top of the spacing
        // between the cells.
        layout.cellSize = {CourseInfoItem::squareSize + 20, CourseInfoItem::squareSize + 20};
        layout.spacing = {spacing, spacing};
        layout.constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
        layout.constraintCount = 4;
        layout.childAlignment = ChildAlignment::UPPER_CENTER;
    } else {
        VerticalLayoutGroup& layout = content.AddComponent<VerticalLayoutGroup>();
        layout.spacing = spacing;
        // The layout only stacks the entries and leaves their sizes alone, so an entry that
        // changes its height keeps it and pushes those below it along.
        layout.childControlHeight = false;
        layout.childControlWidth = false;
        layout.childForceExpandWidth = false;
        layout.childAlignment = ChildAlignment::UPPER_CENTER;
    }
    // Takes the height from the layout group on the same object. Without it the content would stay
    // at height zero and the view would have nothing to scroll.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &contentRect;
    scroll.viewport = &viewRect;
    scroll.scrollSensitivity = 60.0f;
    return content;
}

// The descendant of `root` along the names of `path`, or null.
SceneObject* FindPath(SceneObject* root, std::initializer_list<const char*> path) {
    // Once a name is not found, root stays null for the remaining names, so a null root or a gap
    // anywhere in the path gives null at the end.
    for (const char* name : path) root = root ? root->FindChild(name) : nullptr;
    return root;
}

// Makes the panels one after another, each in a block of its own with its rows, callbacks and
// wiring. A widget the menu must change later is stored in a field of `menu`; one that only has to
// react to a press gets a callback and is not kept.
void BuildPanels(SceneObject& canvas, MainMenu& menu, std::vector<SceneObject*>& all) {
    SceneObject& root = canvas.AddChild("Panels");
    ScreenTable::Place(root, A::STRETCH, {0, 0, 0, 0});
    const std::string button = S::MENU_BUTTON;
    const std::string slider = S::SLIDER_OPTION;
    // The callbacks copy this pointer. That works because the menu is a component of the canvas
    // object under which the buttons stand, so it has to stay there as long as they do.
    MainMenu* m = &menu;

    // The first panel.
    {
        SceneObject& panel = AddPanel(root, MainMenu::MAIN_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -40, 640, 640}, "");
        rows.push_back(
            {"ClassicButton", "Box", button, A::CENTER, {0, 200, 520, 96}, "", "Classic game", "classic"});
        rows.push_back(
            {"PuzzleButton", "Box", button, A::CENTER, {0, 80, 520, 96}, "", "Puzzles", "puzzles"});
        rows.push_back(
            {"TutorialButton", "Box", button, A::CENTER, {0, -40, 520, 96}, "", "Tutorial", "tutorial"});
        // The error log's button is there in a development release only.
        const float privacyX = GameManager::IsDevelopmentRelease() ? -135.0f : 0.0f;
        // In a development release the two buttons of 250 stand at -135 and 135, which leaves a
        // gap of 20 between them. Otherwise this one moves to the centre.
        rows.push_back({"PrivacyButton",
                        "Box",
                        button,
                        A::CENTER,
                        {privacyX, -190, 250, 64},
                        "",
                        "Privacy policy",
                        "privacy"});
        // The row is built in either kind of release and has no callback key. Showing the button
        // and answering its press are up to the code that holds displayLogsButton.
        rows.push_back(
            {"ErrorLogButton", "Box", button, A::CENTER, {135, -190, 250, 64}, "", "Error log", ""});
        // The last column of a row is matched with a key in this list. Keys count only within one
        // call, so "privacy" can appear again in the options panel.
        const ScreenWidgets nodes =
            ScreenTable::Build(panel, rows,
                               {{"classic", [m] { m->OpenClassicPanel_Callback(true); }},
                                {"puzzles", [m] { m->OpenPuzzlePanel_Callback(); }},
                                {"tutorial", [m] { m->OpenTutorialsPanel(); }},
                                {"privacy", [m] { m->OpenPrivacyPolicy_Callback(); }}});
        for (const char* small : {"PrivacyButton", "ErrorLogButton"})
            Get<GeneralButton>(nodes, small)->SetTextFontSize(24);
        menu.puzzleButton = Get<GeneralButton>(nodes, "PuzzleButton");
        menu.tutorialButton = Get<GeneralButton>(nodes, "TutorialButton");
        menu.displayLogsButton = Get<GeneralButton>(nodes, "ErrorLogButton");
        UiObjectScaler& pulse = nodes.Find("PuzzleButton")->AddComponent<UiObjectScaler>();
        pulse.upScale = 1.06f;
        // The pulse to 106 % is attached switched off; the menu can start it through
        // puzzleButtonScaler.
        pulse.SetEnabled(false);
        menu.puzzleButtonScaler = &pulse;
    }

    // The classic game.
    {
        SceneObject& panel = AddPanel(root, MainMenu::CLASSIC_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -40, 640, 640}, "Classic game");
        rows.push_back({"NewGameButton", "Box", button, A::CENTER, {0, 150, 520, 96}, "", "New game", "new"});
        rows.push_back(
            {"ResumeButton", "Box", button, A::CENTER, {0, 30, 520, 96}, "", "Resume game", "resume"});
        rows.push_back(
            {"OnlineButton", "Box", button, A::CENTER, {0, -90, 520, 96}, "", "Online game", "online"});
        rows.push_back(
            {"MatchLogButton", "Box", button, A::CENTER, {0, -210, 520, 96}, "", "Match log", "log"});
        const ScreenWidgets nodes =
            ScreenTable::Build(panel, rows,
                               {{"new", [m] { m->OpenNewGamePanel_Callback(); }},
                                {"resume", [m] { m->ResumeGame_Callback(); }},
                                {"online", [m] { m->OpenOnlineGameSelection_Callback(true); }},
                                {"log", [m] { m->OpenMatchLogPanel_Callback(); }}});
        menu.resumeGameButton = Get<GeneralButton>(nodes, "ResumeButton");
        menu.openMultiplayerButton = Get<GeneralButton>(nodes, "OnlineButton");
    }

    // The courses.
    {
        SceneObject& panel = AddPanel(root, MainMenu::SELECT_BOARD_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -50, 1180, 840}, "Choose a course");
        rows.push_back({"Hint",
                        "Box",
                        "",
                        A::BOTTOM_STRETCH,
                        {0, 18, -80, 40},
                        "hint",
                        "Tap a course to see it, and tap it again to set up the race",
                        ""});
        const ScreenWidgets nodes = ScreenTable::Build(panel, rows);
        // The inset of 70 at the bottom keeps the list clear of the hint, which takes the band
        // from 18 to 58. Of the box's 840 the list gets 670.
        menu.courseInfoContent = &ScrollView(*nodes.Find("Box"), "Courses", {30, 100, 30, 70}, 14, false);
    }

    // The game's set-up.
    {
        SceneObject& panel = AddPanel(root, MainMenu::SETUP_BOARD_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -40, 860, 720}, "Game set-up");
        rows.push_back({"Players", "Box", slider, A::CENTER, {0, 180, 700, 100}, "", "", ""});
        rows.push_back({"HumanPlayers", "Box", slider, A::CENTER, {0, 70, 700, 100}, "", "", ""});
        rows.push_back({"AiLevel", "Box", slider, A::CENTER, {0, -40, 700, 100}, "", "", ""});
        rows.push_back({"PlayerClock", "Box", slider, A::CENTER, {0, -150, 700, 100}, "", "", ""});
        // No callback key here: the menu receives the button itself as selectRobotButton. The
        // button that starts the game is handled the same way.
        rows.push_back(
            {"SelectRobotButton", "Box", button, A::BOTTOM_CENTER, {0, 40, 520, 96}, "", "Choose robot", ""});
        const ScreenWidgets nodes = ScreenTable::Build(panel, rows);
        menu.setupTitle = Get<GeneralText>(nodes, "Title");
        menu.playersOption = Get<MainMenuSliderOption>(nodes, "Players");
        menu.humanPlayersOption = Get<MainMenuSliderOption>(nodes, "HumanPlayers");
        menu.aiLevelOption = Get<MainMenuSliderOption>(nodes, "AiLevel");
        menu.timeOption = Get<MainMenuSliderOption>(nodes, "PlayerClock");
        menu.selectRobotButton = Get<GeneralButton>(nodes, "SelectRobotButton");
        MainMenuSliderOption& players = *menu.playersOption;
        players.title = "Players";
        players.texts = {"1", "2", "3", "4", "5", "6", "7", "8"};
        // Texts and values run in parallel and must have the same length: the step at index 2
        // shows "3" and stands for 3.
        players.interpretedValues = {1, 2, 3, 4, 5, 6, 7, 8};
        MainMenuSliderOption& humans = *menu.humanPlayersOption;
        humans.title = "People at this device";
        humans.texts = players.texts;
        humans.interpretedValues = players.interpretedValues;
        MainMenuSliderOption& level = *menu.aiLevelOption;
        level.title = "Computer level";
        // This option has texts but gets no values here, and neither do those of the options
        // panel. The order of the texts therefore matters.
        level.texts = {"Normal", "Hard"};
        MainMenuSliderOption& clock = *menu.timeOption;
        clock.title = "Player clock";
        clock.texts = {"off", "30 s", "45 s", "60 s", "90 s"};
        // The -1 stands for a clock that is off. The other values are the seconds of the text at
        // the same index, so index 2 shows "45 s" and gives 45.
        clock.interpretedValues = {-1, 30, 45, 60, 90};
    }

    // The robot of each person.
    {
        SceneObject& panel = AddPanel(root, MainMenu::SELECT_ROBOT_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -30, 1400, 820}, "Choose your robot");
        // The frame reaches from 50 to 650. The arrows, at 70 to 160 and 540 to 630, lie inside it
        // with 20 to spare on each side, and they come after it in the table so that they are
        // drawn over the picture. Name, colours and the start button form the right-hand column
        // from 740 on.
        rows.push_back({"ShowroomFrame", "Box", "", A::LEFT, {50, -20, 600, 600}, "cardFrame", "", ""});
        rows.push_back({"Showroom", "ShowroomFrame", "", A::STRETCH, {0, 0, -16, -16}, "", "", ""});
        rows.push_back(
            {"LeftArrow", "Box", button, A::LEFT, {70, -20, 90, 110}, "", Icon("AngleLeft"), "left"});
        rows.push_back(
            {"RightArrow", "Box", button, A::LEFT, {540, -20, 90, 110}, "", Icon("AngleRight"), "right"});
        rows.push_back({"NameCaption", "Box", "", A::TOP_LEFT, {740, -140, 560, 40}, "caption", "Name", ""});
        rows.push_back({"NameInput", "Box", S::NAME_INPUT, A::TOP_LEFT, {740, -186, 580, 80}, "", "", ""});
        rows.push_back(
            {"ColorCaption", "Box", "", A::TOP_LEFT, {740, -310, 560, 40}, "caption", "Colour", ""});
        rows.push_back({"Colors", "Box", "", A::TOP_LEFT, {740, -356, 600, 150}, "", "", ""});
        rows.push_back(
            {"StartGameButton", "Box", button, A::TOP_LEFT, {740, -560, 580, 96}, "", "Start game", ""});
        const ScreenWidgets nodes = ScreenTable::Build(panel, rows,
                                                       {{"left",
                                                         [m] {
                                                             // The showroom is looked up at the time of the
                                                             // press, because Build stores it only after the
                                                             // panels are made. In a menu without a backdrop it
                                                             // stays null and the arrows do nothing.
                                                             if (PawnCatwalk* showroom = m->pawnCatwalk.Get())
                                                                 showroom->RotateLeft();
                                                         }},
                                                        {"right", [m] {
                                                             if (PawnCatwalk* showroom = m->pawnCatwalk.Get())
                                                                 showroom->RotateRight();
                                                         }}});
        for (const char* arrow : {"LeftArrow", "RightArrow"})
            Get<GeneralButton>(nodes, arrow)->SetTextFontSize(44);
        // Added without a texture. Build finds this node by its path at the end and gives it the
        // picture of the showroom camera.
        nodes.Find("Showroom")->AddComponent<RawImage>();
        SceneObject& colors = *nodes.Find("Colors");
        GridLayoutGroup& grid = colors.AddComponent<GridLayoutGroup>();
        // Eight cells of 64 with seven gaps of 10 take 582 of the 600 available, so the eight
        // colours fill one row. A ninth would start a second row, which ends at 142 and still fits
        // the height of 150.
        grid.cellSize = {64, 64};
        grid.spacing = {10, 14};
        grid.constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
        grid.constraintCount = 8;
        ToggleGroup& group = colors.AddComponent<ToggleGroup>();
        // Lets a press on the chosen colour switch it off again, so having no colour chosen is a
        // valid state of the group.
        group.allowSwitchOff = true;
        for (size_t i = 0; i < std::size(kChoiceColors); ++i) {
            // A colour whose toggle cannot be made is skipped, and the others keep their numbers,
            // since the name comes from the index in kChoiceColors and not from a count of
            // toggles.
            SceneObject* toggleObject = colors.Runtime().Instantiate(S::COLOR_TOGGLE, &colors);
            if (!toggleObject) continue;
            toggleObject->SetName("Color" + std::to_string(i));
            Toggle* toggle = toggleObject->GetComponent<Toggle>();
            const glm::vec4 color = PackedToColor(kChoiceColors[i]);
            // The states are shades of the same colour: a red of 230 drops to about 212 when
            // highlighted and to 184 when pressed. Disabled is darker still and also mostly
            // transparent.
            toggle->colors.normalColor = color;
            toggle->colors.highlightedColor = color * glm::vec4(0.92f, 0.92f, 0.92f, 1.0f);
            toggle->colors.pressedColor = color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
            toggle->colors.disabledColor = color * glm::vec4(0.45f, 0.45f, 0.45f, 0.35f);
            toggle->SetGroup(&group);
        }
        menu.colorSelectionToggleGroup = &group;
        menu.startGameButton = Get<GeneralButton>(nodes, "StartGameButton");
        if (SceneObject* input = nodes.Find("NameInput")) {
            InputField* field = input->GetComponentInChildren<InputField>(true);
            menu.playerInputName = field;
            if (field) {
                // The field holds its placeholder as a more general type, so the cast finds out
                // whether it is a Label. The menu gets null if there is none or if it is of
                // another kind.
                menu.playerInputPlacholderText =
                    field->placeholder ? dynamic_cast<Label*>(field->placeholder.Get()) : nullptr;
                // Runs on every change of the text, not just at the end of typing. The new text is
                // not passed on to the menu.
                field->onValueChanged.AddListener([m](const std::string&) { m->InputPlayerName_Callback(); });
            }
        }
    }

    // The puzzles and the tutorial.
    {
        SceneObject& panel = AddPanel(root, MainMenu::PUZZLE_PANEL, all);
        const ScreenWidgets nodes = ScreenTable::Build(panel, PanelBox({0, -30, 760, 880}, "Puzzles"));
        // The puzzles are the one list laid out as a grid. The view is 700 wide, and three gaps of
        // 16 leave 652 for four columns, so a cell may be at most 163 wide before the grid runs
        // over the edge.
        menu.puzzleInfoContent = &ScrollView(*nodes.Find("Box"), "Levels", {30, 100, 30, 30}, 16, true);
    }
    {
        SceneObject& panel = AddPanel(root, MainMenu::TUTORIALS_PANEL, all);
        const ScreenWidgets nodes = ScreenTable::Build(panel, PanelBox({0, -30, 1180, 880}, "Tutorial"));
        menu.tutorialContent = &ScrollView(*nodes.Find("Box"), "Chapters", {30, 100, 30, 30}, 14, false);
    }

    // The match log.
    {
        SceneObject& panel = AddPanel(root, MainMenu::MATCH_LOG_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -50, 820, 840}, "Match log");
        rows.push_back({"Header", "Box", "", A::TOP_LEFT, {85, -100, 660, 170}, "", "", ""});
        rows.push_back(
            {"NoSavedData", "Box", "", A::CENTER, {0, -40, 700, 60}, "hint", "No games played yet", ""});
        const ScreenWidgets nodes = ScreenTable::Build(panel, rows);
        menu.matchLogHeader = nodes.Find("Header");
        menu.matchLogNoSavedData = nodes.Find("NoSavedData");
        SceneObject& content = ScrollView(*nodes.Find("Box"), "Log", {85, 240, 85, 30}, 0, false);
        // The log uses the scroll view without its automatic layout. With both components gone,
        // whoever fills matchLogContent has to place the entries and set the content's height as
        // well, or the view will not scroll over them.
        Drop<VerticalLayoutGroup>(content);
        Drop<ContentSizeFitter>(content);
        menu.matchLogContent = &content;
    }

    // The options.
    {
        SceneObject& panel = AddPanel(root, MainMenu::OPTIONS_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -30, 1460, 740}, "Options");
        const char* left[] = {"MusicVolume", "SoundVolume", "Animation", "DoubleTap"};
        const char* right[] = {"GraphicsQuality", "GameMessages", "FrameRateWarning"};
        // Rows stand 120 apart from 120 below the top. The left column has four, down to 480. The
        // right one has three, and the two buttons below them end at 690 of the box's 740. Both
        // columns keep 60 free towards the edge of the box.
        for (int i = 0; i < 4; ++i)
            rows.push_back({left[i],
                            "Box",
                            slider,
                            A::TOP_LEFT,
                            {60, -120.0f - 120.0f * float(i), 620, 100},
                            "",
                            "",
                            ""});
        for (int i = 0; i < 3; ++i)
            rows.push_back({right[i],
                            "Box",
                            slider,
                            A::TOP_LEFT,
                            {780, -120.0f - 120.0f * float(i), 620, 100},
                            "",
                            "",
                            ""});
        // Label and callback key are both left empty, so the text and the action have to come
        // through clearDataButton.
        rows.push_back({"ClearDataButton", "Box", button, A::TOP_LEFT, {780, -500, 420, 80}, "", "", ""});
        rows.push_back({"OptionsPrivacyButton",
                        "Box",
                        button,
                        A::TOP_LEFT,
                        {780, -610, 420, 80},
                        "",
                        "Privacy policy",
                        "privacy"});
        const ScreenWidgets nodes =
            ScreenTable::Build(panel, rows, {{"privacy", [m] { m->OpenPrivacyPolicy_Callback(); }}});
        menu.clearDataButton = Get<GeneralButton>(nodes, "ClearDataButton");
        menu.clearDataButton->SetTextFontSize(28);
        Get<GeneralButton>(nodes, "OptionsPrivacyButton")->SetTextFontSize(28);
        // Eleven steps of ten per cent: index 0 is off, index 7 shows "70 %" and index 10 is full
        // volume.
        const std::vector<std::string> volume = {"off",  "10 %", "20 %", "30 %", "40 %", "50 %",
                                                 "60 %", "70 %", "80 %", "90 %", "100 %"};
        const std::vector<std::string> onOff = {"off", "on"};
        // Links each slider node with a field of MainMenu, so that one loop can wire them all.
        const struct {
            const char* node;
            Handle<MainMenuSliderOption> MainMenu::*field;
            const char* title;
            std::vector<std::string> texts;
        } table[] = {
            {"MusicVolume", &MainMenu::musicVolumeOption, "Music", volume},
            {"SoundVolume", &MainMenu::soundVolumeOption, "Sounds", volume},
            {"Animation", &MainMenu::animationOption, "Animation", {"normal", "fast", "off"}},
            {"DoubleTap", &MainMenu::doubleTapOption, "Double tap zooms", onOff},
            {"GraphicsQuality", &MainMenu::graphicsQualityOption, "Graphics", {"low", "medium"}},
            {"GameMessages", &MainMenu::showGameMessagesOption, "Game messages", onOff},
            {"FrameRateWarning", &MainMenu::frameRateWarningOption, "Frame-rate warning", onOff},
        };
        for (const auto& row : table) {
            MainMenuSliderOption* option = Get<MainMenuSliderOption>(nodes, row.node);
            // The option is used without a check, so a node named in the table must also appear in
            // `left` or `right` above. A new option needs an entry in both places as well as its
            // field.
            option->title = row.title;
            option->texts = row.texts;
            menu.*row.field = option;
        }
    }

    // The online panels: the three ways into an online match, the lobby key to
    // share, the key to type, the lobby and the waiting display.
    {
        SceneObject& panel = AddPanel(root, MainMenu::ONLINE_SELECTION_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -40, 640, 520}, "Online game");
        rows.push_back(
            {"FindGameButton", "Box", button, A::CENTER, {0, 90, 520, 96}, "", "Find a game", "find"});
        rows.push_back({"CreatePrivateButton",
                        "Box",
                        button,
                        A::CENTER,
                        {0, -30, 520, 96},
                        "",
                        "Create a private game",
                        "create"});
        rows.push_back({"JoinPrivateButton",
                        "Box",
                        button,
                        A::CENTER,
                        {0, -150, 520, 96},
                        "",
                        "Join a private game",
                        "join"});
        // The widgets are not kept: the three buttons only react to presses, and nothing here has
        // to be changed later.
        ScreenTable::Build(panel, rows,
                           {{"find", [m] { m->OpenJoinOpenOnlineGame_Callback(); }},
                            {"create", [m] { m->OpenCreatePrivateOnlineGame_Callback(); }},
                            {"join", [m] { m->OpenJoinPrivateOnlineGame_Callback(); }}});
    }
    {
        SceneObject& panel = AddPanel(root, MainMenu::CREATE_PRIVATE_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -40, 900, 560}, "Create a private game");
        rows.push_back({"KeyCaption",
                        "Box",
                        "",
                        A::TOP_STRETCH,
                        {0, -130, -80, 40},
                        "caption",
                        "The key of your game: share it with your friends",
                        ""});
        // Empty at first; the menu writes the key into it through onlineGameKeyText.
        rows.push_back({"KeyText", "Box", "", A::TOP_STRETCH, {0, -190, -80, 60}, "name", "", ""});
        rows.push_back(
            {"ShareButton", "Box", button, A::CENTER, {0, -40, 520, 96}, "", "Share the key", "share"});
        rows.push_back(
            {"CreateButton", "Box", button, A::CENTER, {0, -170, 520, 96}, "", "Create", "create"});
        const ScreenWidgets nodes =
            ScreenTable::Build(panel, rows,
                               {{"share", [m] { m->ShareOnlineKeyWithFriends_Callback(); }},
                                {"create", [m] { m->CreateOnlineWithKey_Callback(); }}});
        GeneralText* key = Get<GeneralText>(nodes, "KeyText");
        Get<GeneralText>(nodes, "KeyCaption")->SetAlignment(TextAnchor::MIDDLE_CENTER);
        menu.onlineGameKeyText = key;
    }
    {
        SceneObject& panel = AddPanel(root, MainMenu::JOIN_PRIVATE_PANEL, all);
        std::vector<ScreenNode> rows = PanelBox({0, -40, 900, 560}, "Join a private game");
        rows.push_back({"KeyCaption",
                        "Box",
                        "",
                        A::TOP_STRETCH,
                        {0, -130, -80, 40},
                        "caption",
                        "The key of your friend's game",
                        ""});
        // The rectangle here replaces the template's own, so the entry is 820 wide instead of 560
        // and keeps 40 free on both sides of the box.
        rows.push_back({"KeyInput", "Box", S::NAME_INPUT, A::TOP_LEFT, {40, -180, 820, 80}, "", "", ""});
        // A line below the entry, empty to begin with, which the menu fills through
        // joinKeyMessage.
        rows.push_back({"KeyMessage", "Box", "", A::TOP_STRETCH, {0, -270, -80, 40}, "caption", "", ""});
        rows.push_back({"JoinButton", "Box", button, A::CENTER, {0, -170, 520, 96}, "", "Join", "join"});
        const ScreenWidgets nodes =
            ScreenTable::Build(panel, rows, {{"join", [m] { m->JoinOnlineWithKey_Callback(); }}});
        for (const char* text : {"KeyCaption", "KeyMessage"})
            Get<GeneralText>(nodes, text)->SetAlignment(TextAnchor::MIDDLE_CENTER);
        menu.joinKeyMessage = Get<GeneralText>(nodes, "KeyMessage");
        menu.joinOnlineButton = Get<GeneralButton>(nodes, "JoinButton");
        if (SceneObject* input = nodes.Find("KeyInput")) {
            // The row's name is used for the lookup and the object is renamed afterwards. A later
            // search by object name has to ask for "JoinKeyInput".
            input->SetName("JoinKeyInput");
            InputField* field = input->GetComponentInChildren<InputField>(true);
            if (field) {
                // A whole key of the longest form on one line.
                for (const char* name : {"Placeholder", "Text"})
                    if (SceneObject* child = field->Object().FindChild(name))
                        if (GeneralText* text = child->GetComponent<GeneralText>()) text->SetTextFontSize(26);
                // Casting a null pointer gives null again, so a field without a placeholder is
                // passed over here without a test of its own.
                if (Label* placeholder = dynamic_cast<Label*>(field->placeholder.Get()))
                    placeholder->text = "Type the key";
            }
            menu.onlineGameInputKeyText = field;
        }
    }
    {
        SceneObject& panel = AddPanel(root, MainMenu::CLOUD_LOBBY_PANEL, all);
        // The lobby is a complete template, so one row without a parent is enough and the panel
        // has no box or title of its own.
        const ScreenWidgets nodes =
            ScreenTable::Build(panel, std::vector<ScreenNode>{{"CloudGameLobby",
                                                               "",
                                                               OnlinePanels::CLOUD_GAME_LOBBY,
                                                               A::CENTER,
                                                               {0, -20, 640, 618},
                                                               "",
                                                               "",
                                                               ""}});
        menu.cloudGameLobby = Get<CloudGameLobby>(nodes, "CloudGameLobby");
    }
    {
        SceneObject& panel = AddPanel(root, MainMenu::WAIT_ONLINE_PANEL, all);
        const ScreenWidgets nodes = ScreenTable::Build(
            panel,
            std::vector<ScreenNode>{
                {"WaitingDisplay", "", OnlinePanels::WAITING_DISPLAY, A::STRETCH, {0, 0, 0, 0}, "", "", ""}});
        menu.waitForOnlineGameText = Get<WaitingDisplay>(nodes, "WaitingDisplay");
    }
}

// The 3D board behind the menu, its camera and its lights.
void BuildBackdrop(SceneRuntime& runtime) {
    BoardScenes::BuildSharedBoard(runtime);
    SceneObject& backdrop = runtime.CreateObject("Backdrop");
    backdrop.AddComponent<PlayMainScene>();

    SceneObject& cameraObject = runtime.CreateObject("MenuCamera");
    // Marks this as the main camera for code that looks it up by tag.
    cameraObject.tag = CameraComponent::MAIN_TAG;
    cameraObject.SetPosition({5.5f, 10.5f, -3.0f});
    cameraObject.SetEulerAngles({48.0f, 0.0f, 0.0f});
    CameraComponent& camera = cameraObject.AddComponent<CameraComponent>();
    camera.camera.fieldOfView = 55.0f;
    camera.camera.nearClipPlane = 0.5f;
    camera.camera.farClipPlane = 200.0f;
    camera.camera.backgroundColor = glm::vec4(0.11f, 0.12f, 0.14f, 1.0f);
    // Draws every layer but the showroom's. The showroom camera has the opposite mask with that
    // single bit set, so neither picture contains the other's objects.
    camera.camera.cullingMask = ~(1u << MainMenuScene::showroomLayer);

    SceneObject& sun = runtime.CreateObject("MenuSun");
    sun.SetEulerAngles({55.0f, 25.0f, 0.0f});
    // The second light is turned 175 degrees away from this one and has well under half its
    // strength. It brightens the sides the first leaves dark without cancelling the shading.
    sun.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.9f;
    SceneObject& fill = runtime.CreateObject("MenuFill");
    fill.SetEulerAngles({35.0f, 200.0f, 0.0f});
    fill.AddComponent<LightComponent>(Light::Type::DIRECTIONAL).light.intensity = 0.35f;
}

}  // namespace

// Has to run before anything is built from these names. Build calls it first, and the rows of the
// panels then refer to the templates by name alone.
void MainMenuScene::RegisterTemplates(SceneRuntime& runtime) {
    GuiTemplates::Register(runtime);
    MiniBoardPieces::RegisterTemplates(runtime);
    // The two glyph templates differ only in name and icon; Build hands their names to the menu as
    // its options and rating symbols.
    GlyphSymbol(runtime, OPTIONS_SYMBOL, "Cog");
    GlyphSymbol(runtime, RATE_ME_SYMBOL, "Star");
    MenuButton(runtime);
    SliderOption(runtime);
    ColorToggle(runtime);
    NameInput(runtime);
    CourseItem(runtime);
    ListTemplates(runtime);
    OnlinePanels::Register(runtime);
}

namespace {

// The robot turntable far off to the side, on a layer only its own camera
// draws, into the texture the robot panel shows; its portrait camera draws the
// players' portraits into the textures of the board's templates registry.
PawnCatwalk& BuildShowroom(SceneRuntime& runtime) {
    SceneObject& place = runtime.CreateObject("Showroom");
    // At this distance the board lies far beyond the far plane of 30 set for the showroom camera
    // below, so besides the layers the range too keeps it out of the picture.
    place.SetPosition({-200.0f, 0.0f, 0.0f});
    std::vector<std::string> models;
    // Model names are a common prefix followed by the index, from 0 to one below the count. The
    // position in the list is thus the model's number.
    for (int model = 0; model < BoardAssets::PAWN_MODEL_COUNT; ++model)
        models.push_back(BoardAssets::PAWN_GRAPHICS + std::to_string(model));
    PawnCatwalk& showroom = PawnCatwalk::Build(runtime, &place, models, ConfigurationManager::Portraits());
    // Marks the nodes that stand at this moment, so it has to follow PawnCatwalk::Build. A node
    // added later with another layer would be missing from the showroom picture and open to the
    // menu camera.
    place.ForEachInTree([](SceneObject& node) { node.layer = MainMenuScene::showroomLayer; });
    if (CameraComponent* camera = showroom.catwalkCamera.Get()) {
        // The camera draws into this square texture instead of onto the screen. Build passes the
        // same texture to the image in the robot panel.
        camera->camera.targetTexture = std::make_shared<RenderTexture>(MainMenuScene::showroomTextureSize,
                                                                       MainMenuScene::showroomTextureSize);
        camera->camera.cullingMask = 1u << MainMenuScene::showroomLayer;
        camera->camera.nearClipPlane = 0.1f;
        camera->camera.farClipPlane = 30.0f;
        camera->depth = -10.0f;
    }
    return showroom;
}

}  // namespace

// Assembles the menu and returns its MainMenu component, which belongs to the canvas object and
// lives as long as that does. The order matters: later children of the canvas are drawn over
// earlier ones, and the links at the end need both the showroom and the panels.
MainMenu& MainMenuScene::Build(SceneRuntime& runtime, const Options& options) {
    RegisterTemplates(runtime);
    // The showroom far off to the side, where only its own camera sees it; it
    // comes before the menu, so that its robots stand before the menu starts.
    PawnCatwalk* showroom = nullptr;
    if (!options.backdrop) {
        // The registry of template names the action panel takes its buttons by.
        runtime.CreateObject("Registries").AddComponent<PrefabManager>();
    } else {
        // The board comes before the showroom, whose portraits are drawn into textures of the
        // board's registry.
        BuildBackdrop(runtime);
        showroom = &BuildShowroom(runtime);
    }

    SceneObject& canvasObject = runtime.CreateObject(CANVAS);
    canvasObject.AddComponent<RectTransform>();
    GuiTemplates::SetUpCanvas(canvasObject);
    if (!options.backdrop) {
        // No board behind the menu: a plain background of the board camera's colour.
        SceneObject& plain = canvasObject.AddChild("Background");
        // As the first child of the canvas this lies behind everything that is added later.
        ScreenTable::Place(plain, A::STRETCH, {0, 0, 0, 0});
        plain.AddComponent<UiImage>().color = {0.11f, 0.12f, 0.14f, 1.0f};
    }

    // Both components exist before any panel does, because the callbacks of the buttons need the
    // menu's address. Their fields are filled step by step in the rest of this method.
    MainMenuPanels& panels = canvasObject.AddComponent<MainMenuPanels>();
    MainMenu& menu = canvasObject.AddComponent<MainMenu>();
    menu.services = options.services;
    // An empty address in the options leaves the menu's default in place.
    if (!options.privacyPolicyAddress.empty()) menu.privacyPolicyAddress = options.privacyPolicyAddress;
    menu.courseItemTemplate = COURSE_ITEM;
    menu.collectionTitleTemplate = COLLECTION_TITLE;
    menu.placeholderTemplate = PLACEHOLDER;
    // A table of template names; only the name of its back symbol is used here.
    const PrefabManager::GUI gui;
    menu.optionsSymbol = OPTIONS_SYMBOL;
    menu.rateMeSymbol = RATE_ME_SYMBOL;
    menu.backSymbol = gui.symbols.Back;
    menu.panels = &panels;

    // Built before the panels, so a panel that reaches over the title or the version text covers
    // it.
    const ScreenWidgets chrome = ScreenTable::Build(
        canvasObject, std::vector<ScreenNode>{
                          {"Title", "", "", A::TOP_LEFT, {60, -36, 900, 90}, "title", "GEARSPRINT", ""},
                          {"Version", "", "", A::BOTTOM_LEFT, {40, 20, 400, 36}, "caption", "", ""},
                      });
    Get<GeneralText>(chrome, "Title")->SetTextFontSize(72);
    menu.versionText = Get<GeneralText>(chrome, "Version");
    // Light enough to read over the board's frame in the corner.
    if (Label* label = menu.versionText->text.Get()) label->color = PackedToColor(GeneralColors::offWhite);

    std::vector<SceneObject*> all;
    // Fills the menu's fields and collects the panels in the order they were made.
    BuildPanels(canvasObject, menu, all);
    for (SceneObject* panel : all) panels.panels.push_back(Handle<SceneObject>(*panel));
    // Relies on BuildPanels making the main panel first. The robot panel is found by name below
    // and so does not depend on its position.
    panels.mainPanel = all.front();
    for (SceneObject* panel : all)
        if (panel->Name() == MainMenu::SELECT_ROBOT_PANEL) panels.selectRobotPanel = panel;

    // Comes after the panels and so lies over them. Within the table the order counts too: the
    // loading screen covers the action panel, while the notifier and the update notice are drawn
    // above the loading screen.
    const ScreenWidgets overlay = ScreenTable::Build(
        canvasObject,
        std::vector<ScreenNode>{
            {"ActionPanel", "", GuiTemplates::ACTION_PANEL, A::BOTTOM_RIGHT, {-30, 30, 160, 700}, "", "", ""},
            {"Loading", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
            {"LoadingText", "Loading", "", A::CENTER, {0, 40, 900, 60}, "title", "Loading the game", ""},
            {"ProgressBar", "Loading", "", A::CENTER, {0, -30, 900, 18}, "grip", "", ""},
            {"ProgressFill", "ProgressBar", "", A::STRETCH, {0, 0, 0, 0}, "buttonBar", "", ""},
            {"Notifier", "", GuiTemplates::PLAYER_NOTIFIER, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
            {"UpdateNotice", "", "", A::TOP_CENTER, {0, -150, 1100, 110}, "panel", "", ""},
            {"UpdateText", "UpdateNotice", "", A::STRETCH, {0, 0, -40, -20}, "name", "", ""},
        });
    menu.promptUpdatePanel = overlay.Find("UpdateNotice");
    menu.promptUpdateText = Get<GeneralText>(overlay, "UpdateText");
    Get<GeneralText>(overlay, "UpdateText")->SetTextFontSize(24);
    menu.actionPanel = Get<ActionPanel>(overlay, "ActionPanel");
    Get<GeneralText>(overlay, "LoadingText")->SetAlignment(TextAnchor::MIDDLE_CENTER);
    // The bar stands on the loading screen, which it shows and hides with itself.
    // The loading screen all but hides the panel it was started from.
    if (UiImage* shade = overlay.Find("Loading")->GetComponent<UiImage>()) shade->color.a = 0.94f;
    Slider& progress = overlay.Find("Loading")->AddComponent<Slider>();
    // The bar has a fill but no handle, as it shows progress and is not meant to be dragged.
    // Switching interaction off on the next line keeps presses on the loading screen from moving
    // it.
    progress.fillRect = Get<RectTransform>(overlay, "ProgressFill");
    progress.SetInteractable(false);
    menu.progressBar = &progress;
    menu.playerNotifierScreen = Get<PlayerNotifierScreen>(overlay, "Notifier");

    // Without a backdrop there is no showroom: both fields stay null and the picture in the robot
    // panel keeps no texture.
    if (showroom) {
        menu.pawnCatwalk = showroom;
        panels.pawnCatwalk = showroom;
        // The path repeats the node names from the table of the robot panel. If one of them is
        // renamed there, the lookup gives null and the picture stays without a texture, with no
        // error raised.
        if (SceneObject* image =
                FindPath(panels.selectRobotPanel.Get(), {"Box", "ShowroomFrame", "Showroom"}))
            if (RawImage* raw = image->GetComponent<RawImage>())
                if (CameraComponent* camera = showroom->catwalkCamera.Get())
                    raw->texture = camera->camera.targetTexture;
    }
    return menu;
}

}  // namespace gs
