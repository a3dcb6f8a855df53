#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "widgets/GeneralText.h"

namespace gs {

// A text label showing one arrow of the game's own arrow font, picked by name:
// the arrows of the program cards.
class FontArrow : public CopyableComponent<FontArrow, GeneralText> {
public:
    // Arrow name to the UTF-8 text of its glyph, in table order.
    static const OrderedMap<std::string, std::string>& Symbols();
    // The names, in table order.
    static std::vector<std::string> GetSymbolNames();
    // The glyph texts, in table order.
    static std::vector<std::string> GetSymbols();

    // Shows the arrow at `index` of the table, writing its name to the log; an
    // index outside the table is logged and changes nothing.
    void Setup(int index);
};

}  // namespace gs
