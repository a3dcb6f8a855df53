/*
 * Finds the font files, opens them into slots and decides which slot draws a character. LoadFonts
 * searches and LoadFace fills the slots; Resolve then names the slot for a character, and Render
 * takes that slot with a glyph number belonging to it. The arrow slot has no file or face:
 * ArrowFont draws it.
 */
#include "platform/gui/FontLibrary.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/gui/ArrowFont.h"

namespace gs {

namespace {

// Looks for a file by name in the folders and their subfolders; empty when absent.
std::string FindFile(const std::vector<std::string>& folders, const std::string& name) {
    namespace fs = std::filesystem;
    // Earlier folders win, and within a folder a file directly inside wins over one in a
    // subfolder.
    for (const std::string& folder : folders) {
        std::error_code error;
        const fs::path direct = fs::path(folder) / name;
        if (fs::is_regular_file(direct, error)) return direct.string();
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        if (error) continue;
        // Errors land in the code instead of being thrown; one met while walking ends this folder
        // and the search goes on with the next.
        for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (error) break;
            if (it->path().filename() == name && it->is_regular_file(error)) return it->path().string();
        }
    }
    return {};
}

std::string JoinFolders(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) text += (text.empty() ? "" : ", ") + folder;
    return text.empty() ? "(no folders)" : text;
}

}  // namespace

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
        // Null marks the failed start; LoadFace and Render test for it.
        library = nullptr;
        Log::Error("Font: FreeType failed to start; no text can be drawn");
    }
}

FontLibrary::~FontLibrary() {
    // Faces must close first, since shutting FreeType down also destroys the faces still open in
    // it.
    for (auto& face : faces) face.reset();
    if (library) FT_Done_FreeType(library);
}

FontLibrary& FontLibrary::Shared() {
    // Never deleted, so the fonts remain usable by code that runs while the process exits.
    static FontLibrary* shared = [] {
        auto* fonts = new FontLibrary();
        fonts->LoadFonts(SystemFontFolders());
        return fonts;
    }();
    return *shared;
}

std::vector<std::string> FontLibrary::SystemFontFolders() {
    return {"/usr/share/fonts", "/usr/local/share/fonts"};
}

bool FontLibrary::LoadFonts(const std::vector<std::string>& folders) {
    const std::string where = JoinFolders(folders);
    const std::string regular = FindFile(folders, regularFile);
    if (regular.empty()) {
        Log::Error(std::string("Font: text font ") + regularFile + " not found in " + where +
                   "; text shows only icons and arrows");
    } else {
        LoadFace(FontSlot::REGULAR, regular);
    }
    const std::string bold = FindFile(folders, boldFile);
    if (bold.empty()) {
        Log::Warning(std::string("Font: bold font ") + boldFile + " not found in " + where +
                     "; bold text uses the regular font");
    } else {
        LoadFace(FontSlot::BOLD, bold);
    }
    std::string icon = FindFile(folders, iconFile);
    // The second name is tried only when the first is in none of the folders.
    if (icon.empty()) icon = FindFile(folders, iconFileOther);
    if (icon.empty()) {
        Log::Warning(std::string("Font: icon font ") + iconFile + " not found in " + where +
                     "; icons are not shown");
    } else {
        LoadFace(FontSlot::ICON, icon);
    }
    // Asks the slot, not the search: a file found but not opened gives false, while a face loaded
    // earlier still counts.
    return Face(FontSlot::REGULAR) != nullptr;
}

bool FontLibrary::LoadFace(FontSlot slot, const std::string& path) {
    // ARROW is 3, one past the end of the three faces.
    if (slot == FontSlot::ARROW || !library) return false;
    auto face = FontFace::Open(library, path);
    if (!face) return false;
    Log::Info("Font: loaded " + path);
    // Replaces any earlier face and destroys it, so pointers Face gave out for this slot end here;
    // a failed open leaves the old face in place.
    faces[std::size_t(slot)] = std::move(face);
    return true;
}

const FontFace* FontLibrary::Face(FontSlot slot) const {
    if (slot == FontSlot::ARROW) return nullptr;
    return faces[std::size_t(slot)].get();
}

// Bold text whose character only the regular cut has resolves to REGULAR. When nothing has the
// character, slot is left untouched.
bool FontLibrary::Resolve(char32_t codePoint, bool bold, FontSlot& slot) const {
    const FontFace* boldFace = Face(FontSlot::BOLD);
    if (bold && boldFace && boldFace->HasGlyph(codePoint)) {
        slot = FontSlot::BOLD;
        return true;
    }
    for (FontSlot candidate : {FontSlot::REGULAR, FontSlot::ICON}) {
        const FontFace* face = Face(candidate);
        if (face && face->HasGlyph(codePoint)) {
            slot = candidate;
            return true;
        }
    }
    if (ArrowFont::HasGlyph(codePoint)) {
        slot = FontSlot::ARROW;
        return true;
    }
    return false;
}

// Taken from the regular face alone, so bold text and icons do not change the metrics.
FaceMetrics FontLibrary::Metrics() const {
    const FontFace* face = Face(FontSlot::REGULAR);
    return face ? face->Metrics() : FaceMetrics{};
}

GlyphBitmap FontLibrary::Render(GlyphKey key) const {
    if (!library) return {};
    if (key.slot == FontSlot::ARROW) return ArrowFont::Render(library, key.glyph);
    const FontFace* face = Face(key.slot);
    return face ? face->Render(key.glyph) : GlyphBitmap{};
}

}  // namespace gs
