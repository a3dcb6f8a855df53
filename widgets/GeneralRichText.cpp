/*
 * Writes text, font settings and outline to one label, and changes nothing while that handle is
 * empty. The three outline switches share UsePreset, which overwrites the label's single outline,
 * so the last call wins.
 */
#include "widgets/GeneralRichText.h"

#include "platform/scene/CloneMap.h"

namespace gs {

void GeneralRichText::Awake() {
    GeneralGraphic::Awake();
    if (!text) text = Object().GetComponent<Label>();
}

void GeneralRichText::RemapReferences(const CloneMap& map) {
    GeneralGraphic::RemapReferences(map);
    map.Remap(text);
}

void GeneralRichText::UsePreset(int index) {
    // With only two presets, asking for thin (2) keeps the current outline, while switching off
    // (0) still works.
    if (!text || index < 0 || index >= static_cast<int>(outlinePresets.size())) return;
    text->outline = outlinePresets[size_t(index)];
}

void GeneralRichText::EnableOutline(bool status) {
    UsePreset(status ? NORMAL_OUTLINE : NO_OUTLINE);
}

void GeneralRichText::EnableThinOutline(bool status) {
    // Switching off selects preset 0 whatever was shown, so this also removes a normal or fat
    // outline.
    UsePreset(status ? THIN_OUTLINE : NO_OUTLINE);
}

void GeneralRichText::EnableFatOutline(bool status) {
    UsePreset(status ? FAT_OUTLINE : NO_OUTLINE);
}

void GeneralRichText::SetText(const std::string& newText) {
    if (text) text->text = newText;
}

std::string GeneralRichText::GetText() const {
    return text ? text->text : std::string();
}

void GeneralRichText::SetText(const std::string& newText, int size) {
    SetText(newText);
    SetTextFontSize(size);
}

void GeneralRichText::SetText(const std::string& newText, int size, FontStyle fontStyle) {
    SetText(newText);
    SetTextFont(size, fontStyle);
}

void GeneralRichText::SetTextFont(int size, FontStyle style) {
    if (!text) return;
    text->settings.fontStyle = style;
    text->settings.fontSize = size;
}

void GeneralRichText::SetTextFontSize(int size) {
    if (text) text->settings.fontSize = size;
}

void GeneralRichText::SetAlignment(TextAnchor anchor) {
    if (text) ApplyTextAnchor(anchor, text->settings);
}

void GeneralRichText::SetCharacterSpace(float space) {
    if (text) text->settings.characterSpacing = space;
}

// Awake keeps a label that is already set; this replaces both handles with what the lookup on this
// object returns.
void GeneralRichText::Setup() {
    rect = Object().GetComponent<RectTransform>();
    text = Object().GetComponent<Label>();
}

}  // namespace gs
