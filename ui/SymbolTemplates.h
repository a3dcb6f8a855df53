#pragma once

#include <string_view>

namespace gs {

class CardSymbol;
class SceneObject;
class SceneRuntime;

// The icons of the interface, each a CardSymbol template made in code under
// the name of its field in the registry's symbol group: the instruction cards'
// arrows, the equipment's symbols, the class symbols of cards, the badges'
// life, checkpoint, workshop and player symbols, and the action buttons'
// icons. An icon is drawn in a box of 100 x 100 canvas units; its user scales
// and colours it. No part of an icon takes pointer hits.
class SymbolTemplates {
public:
    // Registers every icon, replacing templates of the same names.
    static void Register(SceneRuntime& runtime);
    // Makes `node` an icon of one glyph (an icon or arrow name, or the glyph
    // itself) drawn in `style` over the whole node.
    static CardSymbol& MakeGlyph(SceneObject& node, std::string_view glyph, std::string_view style = "icon");
    // Switches off pointer hits on every graphic under `node`.
    static void IgnorePointer(SceneObject& node);
};

}  // namespace gs
