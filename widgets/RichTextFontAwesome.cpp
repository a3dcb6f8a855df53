/*
 * Maps icon names to glyph texts in one shared ordered table and shows the entry at a given index
 * in a label. Setup turns the index into a name through GetSymbolNames, then the name into its
 * text through Symbols.
 */
#include "widgets/RichTextFontAwesome.h"

#include <utility>

#include "platform/core/Log.h"
#include "widgets/GlyphText.h"

namespace gs {

const OrderedMap<std::string, std::string>& RichTextFontAwesome::Symbols() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const OrderedMap<std::string, std::string> table = [] {
        // Position matters: index 1 is "Anchor", and an entry inserted before it would shift every
        // later index. Code point 0 marks an entry with no glyph, which gets an empty text.
        static constexpr std::pair<const char*, char32_t> icons[] = {
            {"No selection", 0},     {"Anchor", 0xF13D},
            {"AngleLeft", 0xF104},   {"AngleRight", 0xF105},
            {"AngleUp", 0xF106},     {"AngleDown", 0xF107},
            {"Ban", 0xF05E},         {"Bars", 0xF0C9},
            {"Chevron", 0xF053},     {"Lightbulb", 0xF0EB},
            {"Cog", 0xF013},         {"Coffee", 0xF0F4},
            {"CodeFile", 0xF1C9},    {"Code", 0xF121},
            {"CircleDot", 0xF192},   {"Crosshair", 0xF05B},
            {"FastForward", 0xF050}, {"Flag", 0xF024},
            {"Home", 0xF015},        {"Info", 0xF129},
            {"Location", 0xF124},    {"LockClosed", 0xF023},
            {"LockOpen", 0xF09C},    {"Medkit", 0xF0FA},
            {"Magnet", 0xF076},      {"Pause", 0xF04C},
            {"Play", 0xF04B},        {"PowerOff", 0xF011},
            {"Plug", 0xF1E6},        {"Plus", 0xF067},
            {"Question", 0xF128},    {"RotateLeft", 0xF0E2},
            {"RotateRight", 0xF01E}, {"Replay", 0xF04A},
            {"Shield", 0xF132},      {"Share", 0xF064},
            {"Shopping", 0xF07A},    {"Signs", 0xF277},
            {"SignOut", 0xF08B},     {"Spinner", 0xF110},
            {"Square", 0xF0C8},      {"SquareFrame", 0xF096},
            {"Star", 0xF005},        {"Stop", 0xF04D},
            {"Usb", 0xF287},         {"Warning", 0xF071},
            {"Wrench", 0xF0AD},      {"Wifi", 0xF1EB},
            {"Trash", 0xF1F8},       {"", 0},
        };
        // A repeated name would keep its first glyph and add no entry, leaving later indices one
        // lower than their row here.
        OrderedMap<std::string, std::string> symbols;
        for (const auto& [name, codePoint] : icons)
            symbols.try_emplace(name, codePoint ? GlyphText(codePoint) : std::string());
        return symbols;
    }();
    return table;
}

std::vector<std::string> RichTextFontAwesome::GetSymbolNames() {
    return GlyphTableNames(Symbols());
}

std::vector<std::string> RichTextFontAwesome::GetSymbols() {
    return GlyphTableTexts(Symbols());
}

void RichTextFontAwesome::Setup(int index) {
    // Runs before the index is checked, so the base setup takes place even when the index is then
    // rejected.
    GeneralRichText::Setup();
    const std::vector<std::string> names = GetSymbolNames();
    if (index < 0 || index >= static_cast<int>(names.size())) {
        Log::Warning("RichTextFontAwesome: no symbol at index " + std::to_string(index));
        return;
    }
    const std::string& name = names[size_t(index)];
    Log::Info("RichTextFontAwesome: " + name);
    // The lookup result is dereferenced without a test because the name was just taken from the
    // same table.
    SetText(*Symbols().get(name));
}

}  // namespace gs
