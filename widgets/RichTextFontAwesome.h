#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "widgets/GeneralRichText.h"

namespace gs {

// A rich-text label showing one glyph of the icon font, picked by name from
// the game's table of icons. The table keeps its order: scenes refer to icons
// by their index in it.
class RichTextFontAwesome : public CopyableComponent<RichTextFontAwesome, GeneralRichText> {
public:
    // Icon name to the UTF-8 text of its one glyph, in table order.
    static const OrderedMap<std::string, std::string>& Symbols();
    // The names, in table order.
    static std::vector<std::string> GetSymbolNames();
    // The glyph texts, in table order.
    static std::vector<std::string> GetSymbols();

    // Takes this object's rectangle and label and shows the icon at `index` of
    // the table, writing its name to the log; an index outside the table is
    // logged and changes nothing.
    void Setup(int index);
};

}  // namespace gs
