#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/FontFace.h"
#include "platform/gui/GlyphRaster.h"

namespace gs {

// Which source a glyph comes from: the text font, its bold cut, the icon font
// or our own arrow glyphs.
enum class FontSlot : std::uint8_t { REGULAR, BOLD, ICON, ARROW };

// A glyph of one source: what the atlas stores and the layout positions.
struct GlyphKey {
    FontSlot slot = FontSlot::REGULAR;
    std::uint32_t glyph = 0;

    bool operator==(const GlyphKey&) const = default;
};

// The fonts of the interface and the fallback chain between them. A character
// is drawn from the text font (its bold cut for bold text, the regular cut when
// the bold one lacks the character), else from the icon font, else from the
// arrow glyphs; so any label can show icons and arrows inline. Holds the
// FreeType library; main thread only.
class FontLibrary {
public:
    // File names looked for in the font folders.
    static constexpr const char* regularFile = "DejaVuSans.ttf";
    static constexpr const char* boldFile = "DejaVuSans-Bold.ttf";
    static constexpr const char* iconFile = "fontawesome-webfont.ttf";
    static constexpr const char* iconFileOther = "FontAwesome.otf";

    // Starts FreeType; no fonts are open until LoadFonts or LoadFace.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library every label uses: the system fonts, loaded on first use.
    static FontLibrary& Shared();
    // The folders searched (with their subfolders) for the font files.
    static std::vector<std::string> SystemFontFolders();

    // Finds the three font files in the folders and opens them; logs a line for
    // each that is missing. True when the text font was found.
    bool LoadFonts(const std::vector<std::string>& folders);
    // Opens one font file into a slot (not ARROW); false, with a log line, on failure.
    bool LoadFace(FontSlot slot, const std::string& path);

    // The opened face of a slot, none when it is missing or ARROW.
    const FontFace* Face(FontSlot slot) const;
    // The source of a character along the fallback chain; false when no source has it.
    bool Resolve(char32_t codePoint, bool bold, FontSlot& slot) const;
    // The text font's metrics (built-in defaults when it is missing).
    FaceMetrics Metrics() const;

    // Distance-field image of a glyph.
    GlyphBitmap Render(GlyphKey key) const;

private:
    FT_Library library = nullptr;
    std::array<std::unique_ptr<FontFace>, 3> faces;
};

}  // namespace gs
