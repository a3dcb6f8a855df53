/*
 * Keeps one table from arrow name to glyph text, built on first use, and shows an entry of it by
 * position. The index given to Setup counts in the order of the array below, so inserting or
 * moving a row changes which arrow an index shows.
 */
#include "widgets/FontArrow.h"

#include <utility>

#include "platform/core/Log.h"
#include "widgets/GlyphText.h"

namespace gs {

const OrderedMap<std::string, std::string>& FontArrow::Symbols() {
    static const OrderedMap<std::string, std::string> table = [] {
        static constexpr std::pair<const char*, char32_t> arrows[] = {
            {"backward", 0xE900}, {"forward", 0xE901}, {"forward2", 0xE902}, {"forward3", 0xE903},
            {"LTurn", 0xE904},    {"RTurn", 0xE905},   {"UTurn", 0xE906},
        };
        OrderedMap<std::string, std::string> symbols;
        for (const auto& [name, codePoint] : arrows) symbols.try_emplace(name, GlyphText(codePoint));
        return symbols;
    }();
    return table;
}

std::vector<std::string> FontArrow::GetSymbolNames() {
    return GlyphTableNames(Symbols());
}

std::vector<std::string> FontArrow::GetSymbols() {
    return GlyphTableTexts(Symbols());
}

void FontArrow::Setup(int index) {
    const std::vector<std::string> names = GetSymbolNames();
    // With the seven rows above, 0 to 6 are valid; -1 or 7 ends here and the label keeps its text.
    if (index < 0 || index >= static_cast<int>(names.size())) {
        Log::Warning("FontArrow: no symbol at index " + std::to_string(index));
        return;
    }
    const std::string& name = names[size_t(index)];
    Log::Info("FontArrow: " + name);
    // The name was just read from this same table, so the lookup finds an entry to dereference.
    SetText(*Symbols().get(name));
}

}  // namespace gs
