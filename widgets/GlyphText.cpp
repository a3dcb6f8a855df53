/*
 * Encodes single code points as UTF-8 and copies the keys or values of a glyph table into vectors;
 * both walks follow table order, so equal indices belong to the same entry.
 */
#include "widgets/GlyphText.h"

#include "platform/core/Utf8.h"

namespace gs {

std::string GlyphText(char32_t c) {
    return Utf8::Encode(c);
}

std::vector<std::string> GlyphTableNames(const OrderedMap<std::string, std::string>& table) {
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& [name, glyph] : table) names.push_back(name);
    return names;
}

std::vector<std::string> GlyphTableTexts(const OrderedMap<std::string, std::string>& table) {
    std::vector<std::string> texts;
    texts.reserve(table.size());
    for (const auto& [name, glyph] : table) texts.push_back(glyph);
    return texts;
}

}  // namespace gs
