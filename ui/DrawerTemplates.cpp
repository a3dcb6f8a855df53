/*
 * Builds three templates in code, two of them from tables of rows that give a node's name, parent,
 * anchor, rectangle and style. ScreenTable::Build turns the rows into objects, which are then
 * looked up by name and wired into the component on the template's root. A name used in a lookup
 * must therefore match its row exactly. The label template is a single styled node and needs no
 * table.
 */
#include "ui/DrawerTemplates.h"

#include <string>
#include <vector>

#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/EquipmentItemUi.h"
#include "ui/GuiTemplates.h"
#include "ui/PlayerInfoUi.h"
#include "ui/ScreenStyles.h"
#include "ui/ScreenTable.h"
#include "ui/SymbolTemplates.h"
#include "view/PrefabManager.h"

namespace gs {

namespace {

using A = ScreenAnchor;

void CoolText(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(GuiTemplates::COOL_TEXT);
    ScreenTable::Place(root, A::CENTER, {0, 0, 300, 60});
    ScreenStyles::Apply("coolText", root, "");
    SymbolTemplates::IgnorePointer(root);
}

void EquipmentItem(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(GuiTemplates::EQUIPMENT_ITEM);
    ScreenTable::Place(root, A::CENTER, {0, 0, 540, 220});
    ScreenStyles::Apply("cardFace", root, "");
    // Symbol and Type sit inside their plates and carry no style; they serve as the symbol parents
    // handed to the item below.
    const ScreenWidgets nodes = ScreenTable::Build(
        root, std::vector<ScreenNode>{
                  {"SymbolPlate", "", "", A::TOP_LEFT, {10, -55, 110, 110}, "plate", "", ""},
                  {"Symbol", "SymbolPlate", "", A::CENTER, {0, 0, 100, 100}, "", "", ""},
                  {"TypePlate", "", "", A::TOP_LEFT, {88, -49, 36, 36}, "disc", "", ""},
                  {"Type", "TypePlate", "", A::CENTER, {0, 0, 100, 100}, "", "", ""},
                  {"Name", "", "", A::TOP_STRETCH, {67, -14, -164, 36}, "itemName", "", ""},
                  {"Information", "", "", A::STRETCH, {67, -20, -164, -76}, "itemText", "", ""},
                  {"ClickBlocker", "", "", A::STRETCH, {0, 0, 0, 0}, "blocker", "", ""},
              });
    SymbolTemplates::IgnorePointer(root);
    EquipmentItemUi& item = root.AddComponent<EquipmentItemUi>();
    item.image = root.GetComponent<UiImage>();
    item.itemName = nodes.Get<GeneralRichText>("Name");
    item.information = nodes.Get<GeneralText>("Information");
    item.symbolParent = nodes.Find("Symbol");
    item.typeSymbolParent = nodes.Find("Type");
    RaycastBlockerUI& blocker = *nodes.Get<RaycastBlockerUI>("ClickBlocker");
    // Invisible but still a target for the pointer: the whole card takes the tap through this one
    // node. The target is switched on after IgnorePointer on the root, so it holds whatever that
    // call did to the node.
    blocker.SetAlpha(0.0f);
    blocker.SetRaycastTarget(true);
    item.clickBlocker = &blocker;
}

// A round button of the action-button template with an arrow glyph.
void ArrowButton(std::vector<ScreenNode>& rows, const std::string& name, float x, const char* glyph) {
    const PrefabManager::GUI names;
    // Each call adds two rows, the button and a glyph stretched over it, so "Left" also yields
    // "LeftGlyph", the name PlayerInfo looks up later. The button row names a prefab that these
    // templates do not make themselves.
    rows.push_back({name, "Details", names.buttonPrefab, A::TOP_CENTER, {x, -26, 76, 76}, "", "", ""});
    rows.push_back({name + "Glyph", name, "", A::STRETCH, {0, 0, 0, 0}, "smallIcon", glyph, ""});
}

void PlayerInfo(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(GuiTemplates::PLAYER_INFO);
    ScreenTable::Place(root, A::STRETCH, {0, 0, 0, 0});
    std::vector<ScreenNode> rows = {
        {"Details", "", "", A::TOP_STRETCH, {0, -150, 0, 820}, "", "", ""},
        {"NameLeft", "Details", "", A::TOP_CENTER, {-520, -64, 10, 10}, "", "", ""},
        {"NameCenter", "Details", "", A::TOP_CENTER, {0, -64, 10, 10}, "", "", ""},
        {"NameRight", "Details", "", A::TOP_CENTER, {520, -64, 10, 10}, "", "", ""},
    };
    // The buttons stand just outside the active robot's name (664 units wide).
    ArrowButton(rows, "Left", -390, "AngleLeft");
    // The button is 76 wide, so its inner edge lies at 390 - 38 = 352, 20 units beyond the name's
    // half width of 332; the left one mirrors it.
    ArrowButton(rows, "Right", 390, "AngleRight");
    const std::vector<ScreenNode> more = {
        {"HealthSymbols", "Details", "", A::TOP_CENTER, {-40, -175, 10, 50}, "", "", ""},
        {"HealthPoints", "Details", "", A::TOP_CENTER, {300, -175, 160, 50}, "counter", "", ""},
        {"CheckpointSymbols", "Details", "", A::TOP_CENTER, {-40, -240, 10, 50}, "", "", ""},
        {"CheckpointsPoints", "Details", "", A::TOP_CENTER, {300, -240, 160, 50}, "counter", "", ""},
        {"Equipment", "Details", "", A::TOP_CENTER, {0, -310, 1200, 220}, "", "", ""},
        {"FullItem", "Details", "", A::TOP_CENTER, {0, -680, 10, 10}, "", "", ""},
        {"Fader", "Details", "", A::STRETCH, {0, 0, 0, 0}, "cover", "", ""},
        {"Badges", "", "", A::TOP_STRETCH, {0, -10, 0, 130}, "", "", ""},
        {"BadgeFader", "", "", A::TOP_STRETCH, {0, 0, 0, 150}, "cover", "", ""},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    // Centres the places in the row, 150 units apart: with 8 places the middle is at index 3.5, so
    // Item0 lies at 150 * -3.5 = -525 and Item7 at 525, within the row's width of 1200. The index
    // in the name serves the lookup below.
    for (int i = 0; i < DrawerTemplates::equipmentPlaces; ++i)
        rows.push_back({"Item" + std::to_string(i),
                        "Equipment",
                        "",
                        A::CENTER,
                        {150.0f * (float(i) - float(DrawerTemplates::equipmentPlaces - 1) * 0.5f), 0, 10, 10},
                        "",
                        "",
                        ""});
    const ScreenWidgets nodes = ScreenTable::Build(root, rows);
    // The glyph covers its button, so it must let the pointer through for a press to reach the
    // button.
    for (const char* glyph : {"LeftGlyph", "RightGlyph"}) SymbolTemplates::IgnorePointer(*nodes.Find(glyph));
    // The full card of a tapped item lies over the details, under the cover.
    nodes.Find("FullItem")->SetSiblingIndex(nodes.Find("Fader")->SiblingIndex() - 1);

    PlayerInfoUi& info = root.AddComponent<PlayerInfoUi>();
    info.leftButton = nodes.Get<GeneralButton>("Left");
    info.rightButton = nodes.Get<GeneralButton>("Right");
    info.fader = nodes.Get<GeneralImage>("Fader");
    info.healthPoints = nodes.Get<GeneralText>("HealthPoints");
    info.healthSymbolParent = nodes.Find("HealthSymbols");
    info.checkpointsPoints = nodes.Get<GeneralText>("CheckpointsPoints");
    info.checkpointSymbolParent = nodes.Find("CheckpointSymbols");
    info.inventoryFullItemParent = nodes.Find("FullItem");
    info.nameLeftPosition = nodes.Find("NameLeft");
    info.nameCenterPosition = nodes.Find("NameCenter");
    info.nameRightPosition = nodes.Find("NameRight");
    // Filled in index order, so slot i is place i counted from the left.
    for (int i = 0; i < DrawerTemplates::equipmentPlaces; ++i)
        info.euipmentItemSlots.emplace_back(nodes.Find("Item" + std::to_string(i)));
    info.pawnInfoParent = nodes.Find("Badges");
    info.pawnInfoFader = nodes.Get<GeneralImage>("BadgeFader");
    // The badge row's cover starts closed; the drawer opens it as it rises.
    info.pawnInfoFader->SetAlpha(1.0f);
    // The cover of the details starts closed too, at alpha 1.
    info.fader->SetAlpha(1.0f);
}

}  // namespace

void DrawerTemplates::Register(SceneRuntime& runtime) {
    CoolText(runtime);
    EquipmentItem(runtime);
    PlayerInfo(runtime);
}

}  // namespace gs
