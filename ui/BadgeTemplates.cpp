/*
 * Builds the two scene templates behind a robot's badges entirely in code. Register makes the
 * badge first and the portrait second. The badge is laid out from a table of named nodes, and the
 * nodes are then looked up by those same names and stored in the fields of its PawnInfo, so a name
 * changed in the table must change in its lookup too. The rows for health, shield and checkpoints
 * start as bare nodes and are filled with symbols afterwards by one shared helper.
 */
#include "ui/BadgeTemplates.h"

#include <string>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/GraphicRaycaster.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/PawnInfo.h"
#include "ui/ScreenTable.h"
#include "ui/SymbolTemplates.h"
#include "view/ShortAnimation.h"
#include "widgets/GeneralColors.h"

namespace gs {

namespace {

using A = ScreenAnchor;

// A row of `count` one-glyph symbols under `row`, `spacing` apart and centred, each at `scale`.
std::vector<Handle<CardSymbol>> SymbolRow(SceneObject& row, int count, float spacing, float scale,
                                          const char* glyph, std::uint32_t color) {
    std::vector<Handle<CardSymbol>> symbols;
    for (int i = 0; i < count; ++i) {
        SceneObject& node = row.AddChild("Symbol" + std::to_string(i));
        // Subtracting half of count - 1 puts the middle of the row at 0. Nine symbols 22 apart run
        // from -88 to 88; eight symbols 24 apart run from -84 to 84, with no symbol on the centre
        // itself.
        ScreenTable::Place(node, A::CENTER, {spacing * (float(i) - float(count - 1) * 0.5f), 0, 100, 100});
        // The scale acts on the symbol's own 100 by 100 box and not on the spacing, so 0.24 gives
        // a symbol 24 wide and 0.2 one 20 wide.
        node.SetLocalScale(glm::vec3(scale));
        CardSymbol& symbol = SymbolTemplates::MakeGlyph(node, glyph);
        symbol.SetColor(color);
        symbols.emplace_back(&symbol);
    }
    return symbols;
}

void Badge(SceneRuntime& runtime) {
    const glm::vec2 size = BadgeTemplates::referenceSize;
    SceneObject& root = runtime.CreateTemplate(BadgeTemplates::PAWN_INFO);
    ScreenTable::Place(root, A::BOTTOM_LEFT, {0, 0, size.x, size.y});
    // With the pivot in the middle of the bottom edge, a scaled badge grows upward and evenly to
    // both sides, and its foot stays in place.
    root.GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();
    PawnInfo& badge = root.AddComponent<PawnInfo>();

    // Interceptor hangs from the root beside Items, not under it. It comes last so that it lies
    // over the badge's contents.
    const ScreenWidgets nodes = ScreenTable::Build(
        root, std::vector<ScreenNode>{
                  {"Items", "", "", A::BOTTOM_CENTER, {0, 0, size.x, size.y}, "", "", ""},
                  {"Name", "Items", "", A::BOTTOM_CENTER, {0, 150, 260, 40}, "badgeName", "", ""},
                  {"Health", "Items", "", A::BOTTOM_CENTER, {0, 188, 200, 24}, "", "", ""},
                  {"Shield", "Items", "", A::BOTTOM_CENTER, {0, 211, 200, 22}, "", "", ""},
                  {"Checkpoints", "Items", "", A::BOTTOM_CENTER, {0, 233, 200, 22}, "", "", ""},
                  {"Equipment0", "Items", "", A::BOTTOM_CENTER, {-126, 176, 50, 50}, "", "", ""},
                  {"Equipment1", "Items", "", A::BOTTOM_CENTER, {-126, 128, 50, 50}, "", "", ""},
                  {"Weapons", "Items", "", A::BOTTOM_CENTER, {126, 128, 50, 50}, "", "", ""},
                  {"Interceptor", "", "", A::STRETCH, {0, 0, 0, 0}, "badgeCover", "", ""},
              });
    badge.scalableItemsParent = nodes.Find("Items");
    badge.nameText = nodes.Get<GeneralRichText>("Name");
    // The name's y is its middle, above the robot's head.
    nodes.Find("Name")->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // The number of symbols made here is the number of places the badge has, and index 0 is the
    // leftmost one.
    badge.health = SymbolRow(*nodes.Find("Health"), BadgeTemplates::healthPlaces, 22.0f, 0.24f,
                             "\xEF\x80\x84", GeneralColors::green);
    badge.shield = SymbolRow(*nodes.Find("Shield"), BadgeTemplates::shieldPlaces, 22.0f, 0.2f, "Shield",
                             GeneralColors::shieldBlue);
    badge.checkpoint = SymbolRow(*nodes.Find("Checkpoints"), BadgeTemplates::checkpointPlaces, 24.0f, 0.2f,
                                 "Flag", GeneralColors::red);
    badge.equipmentParents = {nodes.Find("Equipment0"), nodes.Find("Equipment1")};
    badge.weaponParents = nodes.Find("Weapons");
    // Comes after the symbol rows are filled, so that their graphics already exist. The pointer is
    // left to the interceptor, which is outside Items.
    SymbolTemplates::IgnorePointer(*nodes.Find("Items"));
    RaycastBlockerUI& interceptor = *nodes.Get<RaycastBlockerUI>("Interceptor");
    // Alpha 0 keeps the cover from hiding the badge beneath it.
    interceptor.SetAlpha(0.0f);
    badge.clickInterceptor = &interceptor;
    // Board gestures pass over badges: every part of one lies on the badges' layer.
    root.ForEachInTree([](SceneObject& object) { object.layer = BoardLayers::PAWN_INFO; });
}

void Portrait(SceneRuntime& runtime) {
    SceneObject& root = runtime.CreateTemplate(BadgeTemplates::PAWN_ACTION_DISPLAY);
    ScreenTable::Place(root, A::BOTTOM_CENTER, {0, 10, 170, 170});
    RawImage& image = root.AddComponent<RawImage>();
    // Presses on the portrait go through to whatever lies behind it.
    image.raycastTarget = false;
}

}  // namespace

// Neither template refers to the other, so the order of the two calls is free.
void BadgeTemplates::Register(SceneRuntime& runtime) {
    Badge(runtime);
    Portrait(runtime);
}

}  // namespace gs
