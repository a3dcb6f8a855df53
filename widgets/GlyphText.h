#pragma once

#include <string>
#include <vector>

#include "platform/core/OrderedMap.h"

namespace gs {

// The UTF-8 text of one code point.
std::string GlyphText(char32_t codePoint);
// The keys or the values of a glyph table, in table order.
std::vector<std::string> GlyphTableNames(const OrderedMap<std::string, std::string>& table);
std::vector<std::string> GlyphTableTexts(const OrderedMap<std::string, std::string>& table);

}  // namespace gs
