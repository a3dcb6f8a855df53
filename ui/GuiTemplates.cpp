/*
 * Builds the templates of the in-game interface from tables of rows, and describes the block
 * screen that is put together from them. Each builder makes a template root, lets ScreenTable
 * create the nodes listed in its rows, then adds the controlling component and hands it those
 * nodes by name, so a row's name and the name looked up must agree. Register runs the builders in
 * an order that matters, since some rows name templates made earlier. BlockScreen then lists the
 * screen's nodes, and Connect joins the action panel to the drawer once they exist.
 */
#include "ui/GuiTemplates.h"

#include <string>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/BadgeTemplates.h"
#include "ui/CardTemplates.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerTemplates.h"
#include "ui/DrawerUi.h"
#include "ui/PlayerInfoUi.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/ScreenStyles.h"
#include "ui/ScreenTable.h"
#include "ui/SymbolTemplates.h"
#include "ui/TextAnnotation.h"
#include "ui/TextGameMessage.h"
#include "ui/TextGameMessageManager.h"
#include "ui/TextPopUp.h"
#include "view/PrefabManager.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/RaycastBlockerUI.h"

namespace gs {

namespace {

using A = ScreenAnchor;

// A template root with its rectangle, its nodes built from `rows`.
ScreenWidgets Template(SceneRuntime& runtime, const std::string& name, A anchor, glm::vec4 rect,
                       const std::vector<ScreenNode>& rows, SceneObject** root) {
    // The rectangle is x, y, width, height, with y pointing up. Along a stretched direction the
    // size is added to the parent's, so -60 means 60 units narrower than the parent.
    SceneObject& object = runtime.CreateTemplate(name);
    ScreenTable::Place(object, anchor, rect);
    *root = &object;
    return ScreenTable::Build(object, rows);
}

// --- Buttons ---

// Hooks a button's layers to its GeneralButton: the face carries the control.
GeneralButton& WireButton(SceneObject& root, const ScreenWidgets& nodes) {
    // The rows must contain a "Face", as its node is used without a test.
    Button& control = nodes.Find("Face")->AddComponent<Button>();
    control.targetGraphic = nodes.Get<UiImage>("Face");
    GeneralButton& button = root.AddComponent<GeneralButton>();
    button.button = &control;
    button.background = nodes.Get<UiImage>("Face");
    button.outline = nodes.Get<UiImage>("Outline");
    button.shadow = nodes.Get<UiImage>("Shadow");
    // Bar and label are optional: the round action button has a bar and no label, the pop-ups'
    // pill a label and no bar. The bar starts switched off.
    if (UiImage* bar = nodes.Get<UiImage>("Bar")) {
        button.activationBar = bar;
        bar->SetEnabled(false);
    }
    if (GeneralRichText* label = nodes.Get<GeneralRichText>("Label")) button.text = label;
    return button;
}

// The large round action button: a disc with a shadow and a ring, the symbol
// in its middle; its layers follow its size.
void ActionButton(SceneRuntime& runtime, const std::string& name) {
    SceneObject* root = nullptr;
    // The stretched layers add to the button's size: at 100 by 100 the outline is 108 by 108,
    // which leaves a ring of 4 units around the face. At 200 by 200 the ring is still 4 units
    // wide.
    const ScreenWidgets nodes =
        Template(runtime, name, A::BOTTOM_RIGHT, {0, 0, 100, 100},
                 {
                     {"Shadow", "", "", A::STRETCH, {3, -5, 4, 4}, "buttonShadow", "", ""},
                     {"Outline", "", "", A::STRETCH, {0, 0, 8, 8}, "buttonOutline", "", ""},
                     {"Face", "", "", A::STRETCH, {0, 0, 0, 0}, "buttonFace", "", ""},
                     {"Bar", "", "", A::BOTTOM_CENTER, {0, -14, 50, 8}, "buttonBar", "", ""},
                 },
                 &root);
    WireButton(*root, nodes);
}

// The pop-ups' text button: a pill with its label.
void PopUpButton(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The label lies under the face and is 24 units narrower, which leaves 12 free at each end. A
    // button placed 250 wide therefore has 226 units for its text.
    const ScreenWidgets nodes =
        Template(runtime, GuiTemplates::POP_UP_BUTTON, A::CENTER, {0, 0, 230, 56},
                 {
                     {"Shadow", "", "", A::STRETCH, {3, -5, 0, 0}, "pillShadow", "", ""},
                     {"Outline", "", "", A::STRETCH, {0, 0, 4, 4}, "pillOutline", "", ""},
                     {"Face", "", "", A::STRETCH, {0, 0, 0, 0}, "pillFace", "", ""},
                     {"Label", "Face", "", A::STRETCH, {0, 0, -24, 0}, "buttonLabel", "", ""},
                 },
                 &root);
    WireButton(*root, nodes);
}

// --- Messages, pop-ups, annotations, notices ---

// A strip hanging from the top: its top 20 units stay above the screen's edge,
// and the label keeps 40 units below it and 40 above the strip's bottom.
void Strip(SceneRuntime& runtime, const std::string& name, A anchor, glm::vec4 rect, const char* textStyle) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, name, anchor, rect,
                 {
                     {"Back", "", "", A::STRETCH, {0, 0, 0, 0}, "tab", "", ""},
                     {"Text", "", "", A::BOTTOM_STRETCH, {0, 40, -60, 40}, textStyle, "", ""},
                 },
                 &root);
    TextGameMessage& strip = root->AddComponent<TextGameMessage>();
    strip.gameText = nodes.Get<GeneralRichText>("Text");
    // `rect.w` is the fourth value, the height, so the strip's designed height of 120 becomes its
    // minimum.
    strip.minTextHeight = rect.w;
}

void PopUp(SceneRuntime& runtime, const std::string& name) {
    SceneObject* root = nullptr;
    const std::string button = GuiTemplates::POP_UP_BUTTON;
    // The button row starts 46 units below the panel's bottom edge and is 56 high, so it reaches
    // 10 units into the panel and hangs out below it. The three buttons are copies of the pill
    // template, which must be registered by now.
    const ScreenWidgets nodes =
        Template(runtime, name, A::TOP_CENTER, {0, -150, 860, 200},
                 {
                     {"Panel", "", "", A::STRETCH, {0, 0, 0, 0}, "panel", "", ""},
                     {"Chapter", "", "", A::TOP_STRETCH, {0, -12, -56, 26}, "caption", "", ""},
                     {"Title", "", "", A::TOP_STRETCH, {0, -36, -56, 42}, "title", "", ""},
                     {"Text", "", "", A::TOP_STRETCH, {0, -76, -56, 40}, "body", "", ""},
                     {"Buttons", "", "", A::BOTTOM_STRETCH, {0, -46, 0, 56}, "", "", ""},
                     {"Next", "Buttons", button, A::CENTER, {0, 0, 250, 56}, "", "Next", ""},
                     {"NextChapter", "Buttons", button, A::CENTER, {0, 0, 250, 56}, "", "Next chapter", ""},
                     {"Replay", "Buttons", button, A::CENTER, {0, 0, 250, 56}, "", "Replay chapter", ""},
                 },
                 &root);
    // The grid lays the buttons out side by side, which is why their rows can share one position.
    // Three cells of 250 with two gaps of 16 take 782 units and fit the 860 of the pop-up; a wider
    // cell or a fourth button would need this sum checked again.
    GridLayoutGroup& row = nodes.Find("Buttons")->AddComponent<GridLayoutGroup>();
    row.cellSize = {250, 56};
    row.spacing = {16, 0};
    row.constraint = GridLayoutGroup::Constraint::FIXED_ROW_COUNT;
    row.constraintCount = 1;
    row.childAlignment = ChildAlignment::MIDDLE_CENTER;
    TextPopUp& popUp = root->AddComponent<TextPopUp>();
    popUp.chapter = nodes.Get<GeneralText>("Chapter");
    popUp.title = nodes.Get<GeneralText>("Title");
    popUp.text = nodes.Get<GeneralRichText>("Text");
    popUp.nextButton = nodes.Get<GeneralButton>("Next");
    popUp.nextChapterButton = nodes.Get<GeneralButton>("NextChapter");
    popUp.replayChapterButton = nodes.Get<GeneralButton>("Replay");
}

// A world-space panel whose bottom centre stands on the annotated point, with
// the arrow below the panel pointing at it.
void Annotation(SceneRuntime& runtime, const std::string& name) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, name, A::CENTER, {0, 0, 400, 320},
                 {
                     {"Pointer", "", "", A::BOTTOM_CENTER, {0, -14, 100, 90}, "pointer", "\xE2\x96\xBC", ""},
                     {"Panel", "", "", A::BOTTOM_CENTER, {0, 60, 350, 200}, "panel", "", ""},
                     {"Text", "Panel", "", A::STRETCH, {0, 0, -30, -20}, "annotation", "", ""},
                 },
                 &root);
    // With the pivot at the bottom centre, the object's position is the annotated point itself,
    // and the panel grows upwards from there.
    root->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    // The rows are in canvas units but the canvas stands in the world, so the scale converts them:
    // the width of 400 becomes 400 / canvasUnitsPerWorldUnit world units.
    root->SetLocalScale(glm::vec3(1.0f / TextAnnotation::canvasUnitsPerWorldUnit));
    Canvas& canvas = root->AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WORLD_SPACE;
    TextAnnotation& annotation = root->AddComponent<TextAnnotation>();
    annotation.pointer = nodes.Get<GeneralRichText>("Pointer");
    annotation.text = nodes.Get<GeneralRichText>("Text");
    annotation.textPanel = &nodes.Find("Panel")->AddComponent<GeneralUiElement>();
    nodes.Get<GeneralRichText>("Text")->EnableOutline(false);
}

void Notifier(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The text is a child of the blocker, so deactivating the blocker's object hides the notice
    // with it. The blocker stretches over the whole parent.
    const ScreenWidgets nodes =
        Template(runtime, GuiTemplates::PLAYER_NOTIFIER, A::STRETCH, {0, 0, 0, 0},
                 {
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                     {"Text", "Blocker", "", A::CENTER, {0, 0, 1400, 400}, "notice", "", ""},
                 },
                 &root);
    PlayerNotifierScreen& notice = root->AddComponent<PlayerNotifierScreen>();
    notice.raycastBlocker = nodes.Get<RaycastBlockerUI>("Blocker");
    notice.notifierText = nodes.Get<GeneralRichText>("Text");
}

void Messages(SceneRuntime& runtime) {
    // Made without Template, as there are no nodes to build: the root is a stretched area that
    // carries the manager.
    SceneObject& root = runtime.CreateTemplate(GuiTemplates::GAME_MESSAGES);
    ScreenTable::Place(root, A::STRETCH, {0, 0, 0, 0});
    root.AddComponent<TextGameMessageManager>();
}

// --- Drawers, clock, action panel ---

void InfoDrawer(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    // The width term is -2 * -2 = 4, so the drawer reaches 2 units past its parent on each side.
    // BlockScreen repeats this rectangle for the copy on the screen; change both together.
    const ScreenWidgets nodes = Template(
        runtime, GuiTemplates::INFO_DRAWER, A::BOTTOM_STRETCH,
        {0, 0, -2.0f * DrawerUi::offsetLeft, GuiTemplates::drawerOpenHeight},
        {
            {"Grip", "", "", A::TOP_CENTER, {0, -14, 120, 8}, "grip", "", ""},
            {"Content", "", "", A::STRETCH, {0, -10, -40, -60}, "", "", ""},
            {"PlayerInfo", "Content", GuiTemplates::PLAYER_INFO, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
            {"NotAllowed", "", "", A::TOP_CENTER, {0, -30, 150, 150}, "", "", ""},
            {"ButtonBlocker", "", "", A::STRETCH, {0, 0, 0, 0}, "catcher", "", ""},
        },
        &root);
    // The rows style only the nodes below the root, so the root gets its own style here.
    ScreenStyles::Apply("drawer", *root, "");
    DrawerUi& drawer = root->AddComponent<DrawerUi>();
    // These replace the heights DrawerUi has by default. The open height is also the height of the
    // root's rectangle, so the template is already sized for the OPEN state the drawer starts in.
    drawer.closedHeight = GuiTemplates::drawerClosedHeight;
    drawer.openHeight = GuiTemplates::drawerOpenHeight;
    drawer.buttonBlocker = nodes.Get<GeneralImage>("ButtonBlocker");
    drawer.playerInfo = nodes.Get<PlayerInfoUi>("PlayerInfo");
    drawer.notAllowedParent = nodes.Find("NotAllowed");
}

void HandDrawer(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes = Template(
        runtime, GuiTemplates::HAND_DRAWER, A::BOTTOM_CENTER, {0, GuiTemplates::handLowered, 740, 230},
        {
            {"Grip", "", "", A::TOP_CENTER, {0, -14, 120, 8}, "grip", "", ""},
            {"Hand", "", "", A::STRETCH, {0, -6, -40, -52}, "", "", ""},
        },
        &root);
    ScreenStyles::Apply("handDrawer", *root, "");
    DrawerAuto& drawer = root->AddComponent<DrawerAuto>();
    // The lowered position is also the root's y above, so the drawer starts at the bottom of its
    // travel.
    drawer.minPosition = GuiTemplates::handLowered;
    drawer.maxPosition = GuiTemplates::handRaised;
}

// The rows of one seven-segment digit (segments 0 to 6) under `parent`.
void DigitRows(std::vector<ScreenNode>& rows, const std::string& parent, float width, float height) {
    // For a digit of 52 by 82: side 21.5, half 20.5, upright 30, across 32, level 36.5. The upper
    // uprights then span y 5.5 to 35.5 and the middle bar ends at 4.5, which leaves 1 unit between
    // them. The uprights begin at x 17 and the bars end at 16, again 1 unit apart.
    const float thickness = 9.0f, gap = 2.0f;
    const float side = width * 0.5f - thickness * 0.5f;
    const float half = height * 0.25f;
    const float upright = height * 0.5f - thickness - gap;
    const float across = width - 2.0f * thickness - gap;
    const float level = height * 0.5f - thickness * 0.5f;
    // The order is lower left, upper left, lower right, upper right, top, middle, bottom. A
    // segment's place here becomes its index in the clock's digit arrays, so reordering the list
    // would change the figures shown.
    const glm::vec4 segments[7] = {
        {-side, -half, thickness, upright}, {-side, half, thickness, upright},
        {side, -half, thickness, upright},  {side, half, thickness, upright},
        {0, level, across, thickness},      {0, 0, across, thickness},
        {0, -level, across, thickness},
    };
    for (int i = 0; i < 7; ++i)
        rows.push_back({parent + std::to_string(i), parent, "", A::CENTER, segments[i], "segment", "", ""});
}

void Clock(SceneRuntime& runtime) {
    // The digits are 52 wide and centred at -34 and 34, so they cover -60 to -8 and 8 to 60: 16
    // units between them and 15 to each side of the 150-wide display.
    std::vector<ScreenNode> rows = {
        {"Box", "", "", A::STRETCH, {0, 0, 0, 0}, "tab", "", ""},
        {"SymbolParent", "", "", A::LEFT, {22, -10, 90, 90}, "", "", ""},
        {"Display", "", "", A::RIGHT, {-20, -10, 150, 100}, "lcd", "", ""},
        {"Tens", "Display", "", A::CENTER, {-34, 0, 52, 82}, "", "", ""},
        {"Units", "Display", "", A::CENTER, {34, 0, 52, 82}, "", "", ""},
    };
    // The size must match that of the "Tens" and "Units" rows above, as the segments are measured
    // from the digit's centre.
    DigitRows(rows, "Tens", 52, 82);
    DigitRows(rows, "Units", 52, 82);
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, GuiTemplates::COUNTDOWN_CLOCK, A::TOP_RIGHT, {-40, 0, 300, 150}, rows, &root);
    CountdownClock& clock = root->AddComponent<CountdownClock>();
    // The tens go to the first digit and the units to the second, each segment under its own
    // index.
    for (int i = 0; i < 7; ++i) {
        clock.firstDigit[size_t(i)] = nodes.Get<GeneralImage>("Tens" + std::to_string(i));
        clock.secondDigit[size_t(i)] = nodes.Get<GeneralImage>("Units" + std::to_string(i));
    }
    clock.cardSymbolParent = nodes.Find("SymbolParent");
}

void Panel(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(GuiTemplates::ACTION_PANEL);
    // BlockScreen places the panel with this same rectangle; the template has no nodes, only the
    // component.
    ScreenTable::Place(root, A::BOTTOM_RIGHT, {-30, 0, 160, 700});
    root.AddComponent<ActionPanel>();
}

}  // namespace

// A template must be registered before another one whose rows name it, because the builders fetch
// the copied parts as soon as their rows are built. PopUpButton therefore comes before PopUp, and
// the info drawer's player information must exist before InfoDrawer runs.
void GuiTemplates::Register(SceneRuntime& runtime) {
    // A default-made name set supplies the names, so that the templates are registered under the
    // names the prefab manager's defaults hold.
    const PrefabManager::GUI names;
    SymbolTemplates::Register(runtime);
    CardTemplates::Register(runtime);
    BadgeTemplates::Register(runtime);
    ActionButton(runtime, names.buttonPrefab);
    PopUpButton(runtime);
    DrawerTemplates::Register(runtime);
    // The two strips share one builder and differ in anchor, width and text style: 680 units at
    // the top centre, 560 at the top left with 20 units of margin.
    Strip(runtime, names.textGameMessagePrefab, A::TOP_CENTER, {0, 0, 680, 120}, "message");
    Strip(runtime, names.infoMessagePrefab, A::TOP_LEFT, {20, 0, 560, 120}, "info");
    PopUp(runtime, names.textPopUpPrefab);
    Annotation(runtime, names.textAnnotationPrefab);
    Notifier(runtime);
    Messages(runtime);
    InfoDrawer(runtime);
    HandDrawer(runtime);
    Clock(runtime);
    Panel(runtime);
}

// Returns the template's own symbol, meant to be copied and not shown, or null when the name is
// unknown or its root has no CardSymbol.
const CardSymbol* GuiTemplates::Symbol(const SceneRuntime& runtime, std::string_view name) {
    const SceneObject* root = runtime.FindTemplate(name);
    return root ? root->GetComponent<CardSymbol>() : nullptr;
}

}  // namespace gs

namespace gs {

void GuiTemplates::SetUpCanvas(SceneObject& object) {
    // Adds only the components that are missing, so a second call makes no duplicates; the
    // scaler's settings are written again either way.
    if (!object.GetComponent<Canvas>()) object.AddComponent<Canvas>();
    CanvasScaler* scaler = object.GetComponent<CanvasScaler>();
    if (!scaler) scaler = &object.AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = matchWidthOrHeight;
}

std::vector<ScreenNode> GuiTemplates::BlockScreen() {
    // Each row gives a name, a parent, the template to copy, an anchor and a rectangle. "PopUps"
    // names no template and is just a stretched, empty node. Connect looks up "InfoDrawer" and
    // "ActionPanel" by these names, so a rename has to be made there too.
    return {
        {"InfoDrawer",
         "",
         INFO_DRAWER,
         A::BOTTOM_STRETCH,
         {0, 0, -2.0f * DrawerUi::offsetLeft, drawerOpenHeight},
         "",
         "",
         ""},
        {"HandDrawer", "", HAND_DRAWER, A::BOTTOM_CENTER, {0, handLowered, 740, 230}, "", "", ""},
        {"ActionPanel", "", ACTION_PANEL, A::BOTTOM_RIGHT, {-30, 0, 160, 700}, "", "", ""},
        {"Clock", "", COUNTDOWN_CLOCK, A::TOP_RIGHT, {-40, 0, 300, 150}, "", "", ""},
        {"Messages", "", GAME_MESSAGES, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"PopUps", "", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"Notifier", "", PLAYER_NOTIFIER, A::STRETCH, {0, 0, 0, 0}, "", "", ""},
    };
}

void GuiTemplates::Connect(const ScreenWidgets& screen) {
    // Done on the built screen because the two parts come from separate templates and neither can
    // refer to the other before both are copied. The panel needs the drawer because its buttons
    // ride on the drawer's top edge. A screen without an action panel is left as it is.
    if (ActionPanel* panel = screen.Get<ActionPanel>("ActionPanel"))
        panel->buttonDrawer = screen.Get<DrawerUi>("InfoDrawer");
}

}  // namespace gs
