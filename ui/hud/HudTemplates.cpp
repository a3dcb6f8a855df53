/*
 * Builds the HUD's visual tree from tables of named nodes and wires the result to the HUD
 * component. Small reusable pieces such as the target marker, the home selector and the menu
 * button are registered as templates first; the screen table then refers to some of them by name,
 * so registration has to come before building. The screen takes rows from the shared block screen
 * and the online panels and adds its own. Building looks up each node by its string name, stores
 * it in the HUD and sets its initial visibility and pointer handling. The respawn overlay is made
 * apart from the canvas, as a world-space canvas above the board.
 */
#include "ui/hud/HudTemplates.h"

#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ActionPanel.h"
#include "ui/CloudGameEndMenu.h"
#include "ui/CountdownClock.h"
#include "ui/DrawerAuto.h"
#include "ui/DrawerUi.h"
#include "ui/GuiTemplates.h"
#include "ui/OnlinePanels.h"
#include "ui/PlayerNotifierScreen.h"
#include "ui/WaitingDisplay.h"
#include "ui/hud/HUD.h"
#include "ui/hud/PawnSpawnSelectionCanvas.h"
#include "ui/hud/PawnTarget.h"
#include "ui/hud/PawnTargetCanvas.h"
#include "ui/hud/PawnTargetGroup.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralImage.h"
#include "widgets/GeneralRichText.h"
#include "widgets/RaycastBlockerUI.h"
#include "widgets/RichTextFontAwesome.h"
#include "widgets/UiObjectScaler.h"
#include "widgets/UiObjectTransparency.h"

namespace gs {

namespace {

using A = ScreenAnchor;

// A template root placed by anchor and rectangle, its nodes built from `rows`.
ScreenWidgets Template(SceneRuntime& runtime, const std::string& name, A anchor, glm::vec4 rect,
                       const std::vector<ScreenNode>& rows, SceneObject** root) {
    // The root is handed back through `root` because the returned widgets give access to the nodes
    // by the names in the table. Callers use it to add the template's main component.
    SceneObject& object = runtime.CreateTemplate(name);
    ScreenTable::Place(object, anchor, rect);
    *root = &object;
    return ScreenTable::Build(object, rows);
}

// A widget component on a template's node, bound to the node's rectangle.
template <class T>
T& Widget(SceneObject& node) {
    // Setting `rect` here saves every caller from doing it; the node needs its RectTransform
    // before this call, or the pointer stays null.
    T& widget = node.AddComponent<T>();
    widget.rect = node.GetComponent<RectTransform>();
    return widget;
}

// Centres a node's pivot, keeping its anchors.
void CentrePivot(SceneObject& node) {
    // With the pivot in the middle, the node's position refers to its centre, and scaling or
    // turning leaves that centre in place.
    if (RectTransform* rect = node.GetComponent<RectTransform>()) rect->pivot = {0.5f, 0.5f};
}

// The marker pulses through the inner Parent node, not the root. The root can be positioned
// without the scaler touching it, and the outline grows and shrinks because it is a child of
// Parent.
void TargetMarker(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, HudTemplates::TARGET_MARKER, A::BOTTOM_LEFT, {0, 0, 110, 110},
                 {
                     {"Parent", "", "", A::CENTER, {0, 0, 110, 110}, "", "", ""},
                     {"Marker", "Parent", "", A::STRETCH, {0, 0, 0, 0}, "buttonOutline", "", ""},
                 },
                 &root);
    CentrePivot(*root);
    PawnTarget& marker = Widget<PawnTarget>(*root);
    SceneObject& parent = *nodes.Find("Parent");
    marker.targetParentTransform = &Widget<GeneralUiElement>(parent);
    UiObjectScaler& pulse = parent.AddComponent<UiObjectScaler>();
    pulse.speed = 1.5f;
    pulse.upScale = 1.2f;
    marker.scaler = &pulse;
    marker.targetMarker = nodes.Get<GeneralImage>("Marker");
    // The outline image has to catch the pointer, as it is the part of the marker that the person
    // presses.
    if (UiImage* image = nodes.Find("Marker")->GetComponent<UiImage>()) image->raycastTarget = true;
}

void TargetGroup(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, HudTemplates::TARGET_GROUP, A::CENTER, {0, 120, 90, 90},
                 {
                     {"Back", "", "", A::STRETCH, {0, 0, 16, 16}, "panel", "", ""},
                     {"SelectionShadow", "", "", A::CENTER, {3, -5, 84, 84}, "buttonShadow", "", ""},
                     {"Selection", "", "", A::CENTER, {0, 0, 84, 84}, "buttonBar", "", ""},
                     {"Items", "", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
                 },
                 &root);
    // The group keeps pointers to its item holder and to the selection frame with its shadow.
    // These names must match the table above, since Items is dereferenced without a check.
    PawnTargetGroup& group = Widget<PawnTargetGroup>(*root);
    group.targetItemParent = &Widget<GeneralUiElement>(*nodes.Find("Items"));
    group.selection = nodes.Get<GeneralImage>("Selection");
    group.selectionShadow = nodes.Get<GeneralImage>("SelectionShadow");
    // The row takes no pointer: the gesture follows the pointer wherever it goes.
    if (UiImage* back = nodes.Find("Back")->GetComponent<UiImage>()) back->raycastTarget = false;

    SceneObject* item = nullptr;
    // A bare node without rows of its own, of the same 90 by 90 size as the group. Only the
    // general element component is added, so whoever copies the item supplies its content.
    Template(runtime, HudTemplates::TARGET_ITEM, A::CENTER, {0, 0, 90, 90}, {}, &item);
    Widget<GeneralUiElement>(*item);
}

void HomeSelector(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, HudTemplates::HOME_SELECTOR, A::BOTTOM_LEFT, {0, 0, 90, 90},
                 {
                     {"Disc", "", "", A::STRETCH, {0, 0, 0, 0}, "buttonFace", "", ""},
                     {"Glyph", "", "", A::STRETCH, {0, 0, -20, -20}, "icon", "Home", ""},
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                 },
                 &root);
    CentrePivot(*root);
    Widget<GeneralUiElement>(*root);
    SceneObject& disc = *nodes.Find("Disc");
    if (UiImage* image = disc.GetComponent<UiImage>()) {
        // The face takes the active colour, and the transparency pulse below moves its alpha
        // between 0.35 and 0.95, so the disc never fades out completely.
        image->color = PackedToColor(GeneralColors::active);
        image->raycastTarget = false;
    }
    UiObjectTransparency& pulse = disc.AddComponent<UiObjectTransparency>();
    pulse.minAlpha = 0.35f;
    pulse.maxAlpha = 0.95f;
    pulse.speed = 1.0f;
    // The blocker is made invisible through its alpha and stays active. The disc itself has its
    // raycast target switched off, which leaves the pointer to the blocker.
    if (RaycastBlockerUI* blocker = nodes.Get<RaycastBlockerUI>("Blocker")) blocker->SetAlpha(0.0f);
}

void DirectionArrow(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, HudTemplates::DIRECTION_ARROW, A::CENTER, {0, 0, 80, 80},
                 {
                     {"Glyph", "", "", A::STRETCH, {0, 0, 0, 0}, "pointer", "\xE2\x96\xB2", ""},
                     {"Blocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
                 },
                 &root);
    // The root gets a general element so that the copied arrow can be handled like the other HUD
    // widgets. As in the home selector, the blocker over the glyph is present but invisible.
    Widget<GeneralUiElement>(*root);
    if (RaycastBlockerUI* blocker = nodes.Get<RaycastBlockerUI>("Blocker")) blocker->SetAlpha(0.0f);
}

// The round menu button of the top bar: a disc with the menu glyph.
void MenuButton(SceneRuntime& runtime) {
    SceneObject* root = nullptr;
    const ScreenWidgets nodes =
        Template(runtime, HudTemplates::MENU_BUTTON, A::LEFT, {0, 0, 80, 80},
                 {
                     {"Face", "", "", A::STRETCH, {0, 0, 0, 0}, "buttonFace", "", ""},
                     {"Glyph", "Face", "", A::STRETCH, {0, 0, -24, -24}, "icon", "Bars", ""},
                 },
                 &root);
    // The clickable Button sits on the face, while the GeneralButton that the HUD works with sits
    // on the root. Build finds it there under the name of the screen row that uses this template,
    // so moving it to a child would leave menuButton and helpBackButton empty.
    Button& control = nodes.Find("Face")->AddComponent<Button>();
    control.targetGraphic = nodes.Get<UiImage>("Face");
    GeneralButton& button = Widget<GeneralButton>(*root);
    button.button = &control;
    button.background = nodes.Get<UiImage>("Face");
    button.startSymbol = nodes.Get<RichTextFontAwesome>("Glyph");
}

// The row named `name` of a block screen, or an empty node of that name.
ScreenNode Row(const std::vector<ScreenNode>& rows, const std::string& name) {
    // Returns the first row with that name. A name that is not found gives an empty node instead
    // of an error, so a renamed block shows up later as an empty HUD reference rather than as a
    // failure here.
    for (const ScreenNode& row : rows)
        if (row.name == name) return row;
    ScreenNode missing;
    missing.name = name;
    return missing;
}

}  // namespace

// Has to run before Build, because the MenuButton and HelpBack rows of the screen are copies of
// the MENU_BUTTON template.
void HudTemplates::Register(SceneRuntime& runtime) {
    TargetMarker(runtime);
    TargetGroup(runtime);
    HomeSelector(runtime);
    DirectionArrow(runtime);
    MenuButton(runtime);
    OnlinePanels::Register(runtime);
}

std::vector<ScreenNode> HudTemplates::Screen() {
    const std::vector<ScreenNode> blocks = GuiTemplates::BlockScreen();
    const std::vector<ScreenNode> panels = OnlinePanels::Screen();
    // Both helpers refer to the local lists above, so they may be used only inside this function.
    auto take = [&blocks](const std::string& name) { return Row(blocks, name); };
    auto online = [&panels](const std::string& name) { return Row(panels, name); };
    // The text names five registers outright. It has to change together with registerSlots in the
    // programming step, which does not read the count from the settings either.
    const std::string help =
        "<b>Programming your robot</b>\n"
        "Press Start to be dealt your cards, or Power down to repair this round.\n"
        "Drag a card from the hand into a register, or tap it twice to send it to the first free one. "
        "Drop a card onto another to swap them.\n"
        "When all five registers hold a card, press Execute.\n\n"
        "<b>During the round</b>\n"
        "When your robot can shoot, press its target and release over a weapon. "
        "When it comes back, choose a tile and the way it faces.";
    // The names in these rows are the keys Build looks up, so a row and its lookup have to be
    // renamed together. A row that names a parent comes after that parent's row.
    return {
        take("InfoDrawer"),
        {"RegisterParent", "", "", A::BOTTOM_CENTER, {0, 0, 720, 180}, "catcher", "", ""},
        take("HandDrawer"),
        take("ActionPanel"),
        take("Clock"),
        {"TopBar", "", "", A::TOP_LEFT, {20, -140, 520, 80}, "", "", ""},
        {"MenuButton", "TopBar", MENU_BUTTON, A::LEFT, {0, 0, 80, 80}, "", "", ""},
        {"PlayerName", "TopBar", "", A::LEFT, {100, 0, 420, 80}, "message", "", ""},
        {"Targets", "", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        take("Messages"),
        {"HelpPanel", "", "", A::CENTER, {0, 0, 1100, 560}, "panel", "", ""},
        {"HelpText", "HelpPanel", "", A::STRETCH, {0, 20, -80, -140}, "body", help, ""},
        {"HelpBack", "HelpPanel", MENU_BUTTON, A::BOTTOM_CENTER, {0, 20, 80, 80}, "", "", ""},
        {"Fader", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
        take("PopUps"),
        {"Carried", "", "", A::STRETCH, {0, 0, 0, 0}, "", "", ""},
        {"ScreenBlocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
        take("Notifier"),
        online("WaitingDisplay"),
        online("CloudGameEndMenu"),
    };
}

// Builds the nodes first, lets the shared and online parts connect their own widgets, and only
// then adds the HUD and fills in its references. The HUD is a component of `canvas`, so the
// returned reference is valid only as long as that object keeps it.
HUD& HudTemplates::Build(SceneObject& canvas) {
    const ScreenWidgets screen = ScreenTable::Build(canvas, Screen());
    GuiTemplates::Connect(screen);
    OnlinePanels::Connect(screen);
    HUD& hud = canvas.AddComponent<HUD>();
    hud.buttonDrawer = screen.Get<DrawerUi>("InfoDrawer");
    hud.instructionParent = screen.Get<DrawerAuto>("HandDrawer");
    hud.actionPanel = screen.Get<ActionPanel>("ActionPanel");
    hud.clock = screen.Get<CountdownClock>("Clock");
    hud.playerNotifierScreen = screen.Get<PlayerNotifierScreen>("Notifier");
    hud.waitingDisplay = screen.Get<WaitingDisplay>("WaitingDisplay");
    hud.cloudGameEndMenu = screen.Get<CloudGameEndMenu>("CloudGameEndMenu");
    hud.mainPlayerName = screen.Get<GeneralRichText>("PlayerName");
    hud.menuButton = screen.Get<GeneralButton>("MenuButton");
    hud.helpBackButton = screen.Get<GeneralButton>("HelpBack");
    // The help panel's back button is a copy of the menu button and would show the same glyph, so
    // its symbol is replaced. If the symbol table has no such entry, the text becomes empty.
    if (GeneralButton* back = hud.helpBackButton.Get())
        if (back->startSymbol)
            back->startSymbol->SetText(RichTextFontAwesome::Symbols().get("RotateLeft")
                                           ? *RichTextFontAwesome::Symbols().get("RotateLeft")
                                           : std::string());
    hud.helpPanel = screen.Find("HelpPanel");
    // Hidden until help is asked for (also when the HUD woke before it was bound).
    if (hud.helpPanel) hud.helpPanel->SetActive(false);
    // DisplayTextPopUpMessage places its messages under PopUps and falls back to the HUD's own
    // object without it. Carried is the parent handed to the hand row when cards are dealt.
    hud.popUpParent = screen.Find("PopUps");
    hud.instructionMoveableParent = screen.Find("Carried");
    if (SceneObject* top = screen.Find("TopBar")) hud.topBarPanel = &Widget<GeneralUiElement>(*top);
    if (SceneObject* parent = screen.Find("RegisterParent")) {
        // SetupRegister places the register row under this node, or directly under the HUD if it
        // is missing.
        hud.registerParent = &Widget<GeneralUiElement>(*parent);
        // The row's holder catches the pointer only while the info drawer is hidden.
        if (UiImage* image = parent->GetComponent<UiImage>()) image->raycastTarget = false;
    }
    // The fader stays active at alpha 0. Its image must not catch the pointer, or this full-screen
    // node would take presses meant for the HUD while nothing is visible.
    if (GeneralImage* fader = screen.Get<GeneralImage>("Fader")) {
        hud.fullScreenFader = fader;
        fader->SetAlpha(0.0f);
        if (UiImage* image = fader->Object().GetComponent<UiImage>()) image->raycastTarget = false;
    }
    if (RaycastBlockerUI* blocker = screen.Get<RaycastBlockerUI>("ScreenBlocker")) {
        blocker->SetAlpha(0.0f);
        // Unlike the fader, the blocker is switched off as a whole object, so it has to be
        // activated before it can hold back any input.
        blocker->Object().SetActive(false);
        hud.screenBlocker = blocker;
    }
    if (SceneObject* targets = screen.Find("Targets"))
        hud.targetCanvas = &targets->AddComponent<PawnTargetCanvas>();

    // The respawn overlay lies flat on the board facing up: canvas y along the board's z.
    SceneRuntime& runtime = canvas.Runtime();
    // Created as an object of its own and not as a child of the canvas, because it is placed in
    // the board's world coordinates instead of on the screen.
    SceneObject& overlay = runtime.CreateObject("PawnSpawnSelectionCanvas");
    RectTransform& rect = overlay.AddComponent<RectTransform>();
    // With no size and its pivot at zero, the rectangle adds no offset, so canvas point (0, 0)
    // lies at the overlay's own position.
    rect.sizeDelta = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    overlay.SetPosition({0.0f, overlayHeight, 0.0f});
    overlay.SetEulerAngles({90.0f, 0.0f, 0.0f});
    // Scales the canvas so that unitsPerTile canvas units cover one world unit. Content can then
    // be laid out in whole canvas units per tile and still line up with the board.
    overlay.SetLocalScale(glm::vec3(1.0f / PawnSpawnSelectionCanvas::unitsPerTile));
    Canvas& world = overlay.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WORLD_SPACE;
    hud.spawnCanvas = &overlay.AddComponent<PawnSpawnSelectionCanvas>();
    return hud;
}

}  // namespace gs
