/*
 * Builds each interface icon as a named template: a root of 100 x 100 units, one or more nodes
 * under it, and a CardSymbol on the root that lists the graphics to colour. Register is the entry
 * point and passes each name to one of four helpers: Glyph, Glyphs, InstructionSymbol or
 * PlayerCircle. The order inside a helper matters, because the nodes must exist before the
 * CardSymbol can list them and before IgnorePointer walks the tree. MakeGlyph and IgnorePointer
 * create no template, so they also serve a node that the caller made.
 */
#include "ui/SymbolTemplates.h"

#include <string>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenTable.h"
#include "view/PrefabManager.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralColors.h"
#include "widgets/GeneralGraphic.h"

namespace gs {

namespace {

using A = ScreenAnchor;

// Font Awesome glyphs that the icon table does not name.
constexpr const char* HEART = "\xEF\x80\x84";      // U+F004
constexpr const char* USER = "\xEF\x80\x87";       // U+F007
constexpr const char* FLOPPY = "\xEF\x83\x87";     // U+F0C7
constexpr const char* BOLT = "\xEF\x83\xA7";       // U+F0E7
constexpr const char* BOMB = "\xEF\x87\xA2";       // U+F1E2
constexpr const char* MICROCHIP = "\xEF\x8B\x9B";  // U+F2DB
constexpr const char* EXPAND = "\xEF\x81\xA5";     // U+F065
constexpr const char* TRIANGLE = "\xE2\x96\xB2";   // U+25B2

// The caller gets the root with its box set but without children, which Glyph relies on when it
// turns Child(0).
SceneObject& Root(SceneRuntime& runtime, const std::string& name) {
    SceneObject& root = runtime.CreateTemplate(name);
    ScreenTable::Place(root, A::CENTER, {0, 0, 100, 100});
    return root;
}

// An icon of one glyph.
void Glyph(SceneRuntime& runtime, const std::string& name, std::string_view glyph,
           std::uint32_t color = GeneralColors::offWhite, float turn = 0.0f) {
    SceneObject& root = Root(runtime, name);
    CardSymbol& symbol = SymbolTemplates::MakeGlyph(root, glyph);
    // The new root's first child is the glyph node that MakeGlyph built. Turning that child
    // instead of the root leaves the root's own rotation free for the icon's user.
    if (turn != 0.0f) root.Child(0).SetLocalEulerAngles({0.0f, 0.0f, turn});
    symbol.SetColor(color);
}

// An icon of several glyphs, each in its own box (x, y, width, height) of the 100 x 100 box.
void Glyphs(SceneRuntime& runtime, const std::string& name,
            const std::vector<std::pair<std::string, glm::vec4>>& parts, const char* style) {
    SceneObject& root = Root(runtime, name);
    // For the twin laser this gives Glyph0 at x = -16 and Glyph1 at x = 16, both 50 wide. They lie
    // 32 apart, so the two boxes overlap by 18 units.
    std::vector<ScreenNode> rows;
    for (size_t i = 0; i < parts.size(); ++i)
        rows.push_back(
            {"Glyph" + std::to_string(i), "", "", A::CENTER, parts[i].second, style, parts[i].first, ""});
    const ScreenWidgets nodes = ScreenTable::Build(root, rows);
    CardSymbol& symbol = root.AddComponent<CardSymbol>();
    // The lookup must spell the node names exactly as the rows above do. The graphics keep the
    // order of the parts, so graphics[i] draws parts[i].
    for (size_t i = 0; i < parts.size(); ++i)
        symbol.graphics.emplace_back(nodes.Get<GeneralGraphic>("Glyph" + std::to_string(i)));
    symbol.SetColor(GeneralColors::offWhite);
    SymbolTemplates::IgnorePointer(root);
}

// The instruction cards' class symbol: a card with the forward arrow on it.
void InstructionSymbol(SceneRuntime& runtime, const std::string& name) {
    SceneObject& root = Root(runtime, name);
    const ScreenWidgets nodes =
        ScreenTable::Build(root, std::vector<ScreenNode>{
                                     {"Card", "", "", A::CENTER, {0, 0, 66, 88}, "cardFrame", "", ""},
                                     {"Arrow", "", "", A::STRETCH, {0, 0, 0, 0}, "smallIcon", "forward", ""},
                                 });
    CardSymbol& symbol = root.AddComponent<CardSymbol>();
    // The arrow goes first although the card is built first: the order of graphics is separate
    // from the order of the nodes, and index 0 is the arrow.
    symbol.graphics = {nodes.Get<GeneralGraphic>("Arrow"), nodes.Get<GeneralGraphic>("Card")};
    symbol.SetColor(GeneralColors::offWhite);
    SymbolTemplates::IgnorePointer(root);
}

// The player's circle: a disc with a notch at its top, which shows the robot's heading as the circle turns.
void PlayerCircle(SceneRuntime& runtime, const std::string& name) {
    SceneObject& root = Root(runtime, name);
    // Both parts hang under the root, so a turn of the root carries the notch around the disc.
    const ScreenWidgets nodes =
        ScreenTable::Build(root, std::vector<ScreenNode>{
                                     {"Disc", "", "", A::STRETCH, {0, 0, 0, 0}, "disc", "", ""},
                                     {"Notch", "", "", A::TOP_CENTER, {0, 16, 40, 30}, "notch", TRIANGLE, ""},
                                 });
    CardSymbol& symbol = root.AddComponent<CardSymbol>();
    symbol.graphics = {nodes.Get<GeneralGraphic>("Disc"), nodes.Get<GeneralGraphic>("Notch")};
    symbol.SetColor(GeneralColors::player);
    SymbolTemplates::IgnorePointer(root);
}

}  // namespace

// The glyph's node stretches over the given node and so follows its size, unlike the fixed boxes
// that Glyphs lays out. Each call adds a child and a CardSymbol without looking for earlier ones,
// so a node should go through it once. The colour is left to the caller.
CardSymbol& SymbolTemplates::MakeGlyph(SceneObject& node, std::string_view glyph, std::string_view style) {
    const ScreenWidgets nodes = ScreenTable::Build(
        node, std::vector<ScreenNode>{
                  {"Glyph", "", "", A::STRETCH, {0, 0, 0, 0}, std::string(style), std::string(glyph), ""}});
    CardSymbol& symbol = node.AddComponent<CardSymbol>();
    symbol.graphics = {nodes.Get<GeneralGraphic>("Glyph")};
    IgnorePointer(node);
    return symbol;
}

// Reaches only the graphics that are in the tree at the time of the call. One added later keeps
// its own raycastTarget, so this has to run after the nodes are built.
void SymbolTemplates::IgnorePointer(SceneObject& node) {
    node.ForEachInTree([](SceneObject& object) {
        for (Graphic* graphic : object.GetComponents<Graphic>()) graphic->raycastTarget = false;
    });
}

void SymbolTemplates::Register(SceneRuntime& runtime) {
    // A default-made Symbols supplies some of the names, and the rest are spelled out below.
    // Either way the string is the template's key, so a spelling changed here must also change
    // wherever the icon is asked for.
    const PrefabManager::GUI::Symbols names;
    // Instruction cards.
    Glyph(runtime, "ForwardTextPrefab", "forward");
    Glyph(runtime, "Forward2TextPrefab", "forward2");
    Glyph(runtime, "Forward3TextPrefab", "forward3");
    Glyph(runtime, "BackwardTextPrefab", "backward");
    Glyph(runtime, "UTurnTextPrefab", "UTurn");
    Glyph(runtime, "RTurnTextPrefab", "RTurn");
    Glyph(runtime, "LTurnTextPrefab", "LTurn");
    Glyph(runtime, "WrenchPrefab", "Wrench");
    Glyph(runtime, "DummyPrefab", "SquareFrame");
    // Consumables.
    Glyph(runtime, "CogsTextPrefab", "Cog");
    Glyph(runtime, "MineTextPrefab", BOMB);
    Glyph(runtime, "MedkitTextPrefab", "Medkit");
    // Weapons.
    Glyph(runtime, "LaserPrefab", BOLT);
    Glyphs(runtime, "TwinLaserPrefab", {{BOLT, {-16, 0, 50, 100}}, {BOLT, {16, 0, 50, 100}}}, "icon");
    Glyph(runtime, "PressorBeamPrefab", EXPAND);
    Glyph(runtime, "TractorBeamPrefab", "Magnet");
    // The same bolt and colour as LaserPrefab; only the half turn tells the two icons apart.
    Glyph(runtime, "RearLaserPrefab", BOLT, GeneralColors::offWhite, 180.0f);
    // Devices.
    Glyph(runtime, "CacheMemoryPrefab", FLOPPY);
    Glyph(runtime, "ExtendedMemoryPrefab", "Plus");
    Glyph(runtime, "CheapNavigatorPrefab", "Location");
    Glyph(runtime, "PowerAmpPrefab", "Plug");
    Glyph(runtime, "ShieldPrefab", "Shield");
    Glyph(runtime, "AnchorPrefab", "Anchor");
    // Badges and classes.
    Glyph(runtime, "InfoHealth", HEART);
    Glyph(runtime, "InfoFlag", "Flag");
    Glyph(runtime, "InfoShop", "Shopping");
    InstructionSymbol(runtime, names.Instruction);
    Glyph(runtime, "PawnTarget", "Crosshair");
    PlayerCircle(runtime, "PlayerCircle");
    Glyph(runtime, "PlayerIcon", USER);
    Glyph(runtime, names.NotAllowed, "Ban", GeneralColors::red);
    Glyph(runtime, "TrashCan", "Trash");
    Glyph(runtime, "Device", MICROCHIP);
    Glyph(runtime, "Home", "Home");
    Glyph(runtime, "Star", "Star");
    // Action buttons.
    Glyph(runtime, names.Play, "Play");
    Glyph(runtime, names.FastForward, "FastForward");
    Glyph(runtime, names.Stop, "Stop");
    Glyph(runtime, names.Back, "RotateLeft");
    Glyph(runtime, names.ShutdownPrefab, "PowerOff");
}

}  // namespace gs
