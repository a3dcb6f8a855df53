/*
 * Writes text and font settings to one label and leaves the outline to a separate effect, both
 * optional. Colour and alpha go through the base class to the same label.
 */
#include "widgets/GeneralText.h"

#include "platform/scene/CloneMap.h"

namespace gs {

void GeneralText::Awake() {
    GeneralGraphic::Awake();
    if (!text) text = Object().GetComponent<Label>();
}

void GeneralText::RemapReferences(const CloneMap& map) {
    GeneralGraphic::RemapReferences(map);
    map.Remap(text);
    map.Remap(outline);
}

void GeneralText::EnableOutline(bool status) {
    // The base class sends the thin and fat switches here too, so switching either off also ends
    // the plain outline.
    if (outline) outline->SetEnabled(status);
}

void GeneralText::SetText(const std::string& newText) {
    if (text) text->text = newText;
}

void GeneralText::SetText(const std::string& newText, int size) {
    SetText(newText);
    SetTextFontSize(size);
}

void GeneralText::SetText(const std::string& newText, int size, FontStyle fontStyle) {
    SetText(newText);
    SetTextFont(size, fontStyle);
}

void GeneralText::SetTextFont(int size, FontStyle style) {
    if (!text) return;
    text->settings.fontStyle = style;
    text->settings.fontSize = size;
}

void GeneralText::SetTextFontSize(int size) {
    if (text) text->settings.fontSize = size;
}

void GeneralText::SetAlignment(TextAnchor anchor) {
    if (text) ApplyTextAnchor(anchor, text->settings);
}

void GeneralText::SetHorizontalOverflow() {
    // The text and font setters leave this flag alone, so it outlasts later SetText calls.
    if (text) text->settings.wrap = false;
}

}  // namespace gs
