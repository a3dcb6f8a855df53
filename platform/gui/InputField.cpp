/*
 * Edits one line of text held as UTF-8, with the caret counted in code points. Typed text,
 * deletions and outside assignments all end in Set, which cleans and stores the text, refreshes
 * the visuals and then tells listeners. Activation and deactivation bracket an edit: they switch
 * the platform's text input, keep the event system's selection in step and remember the starting
 * text for Escape. Each change to the caret has to be followed by UpdateVisuals, directly or
 * through Set, for the caret graphic to move.
 */
#include "platform/gui/InputField.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Utf8.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RichText.h"
#include "platform/gui/UiResources.h"
#include "platform/scene/CloneMap.h"

namespace gs {

namespace {

std::u32string Decode(const std::string& utf8) {
    const std::vector<char32_t> points = RichText::DecodeUtf8(utf8);
    return std::u32string(points.begin(), points.end());
}

// Text input of the platform, when a video system runs.
void PlatformTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace

// Text, caret and visuals are updated before listeners run, so a listener reads the new state. The
// comparison uses the cleaned text: setting "ab" plus a line break over "ab" notifies nobody.
void InputField::Set(const std::string& value, bool notify) {
    std::u32string points = Decode(value);
    // One line only: line breaks and other control characters are left out.
    std::erase_if(points, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    if (characterLimit > 0 && int(points.size()) > characterLimit) points.resize(size_t(characterLimit));
    const std::string cleaned = Utf8::Encode(points);
    const bool changed = cleaned != text;
    text = cleaned;
    // A shorter text can leave the caret past its end: caret 5 becomes 3 for "abc".
    caretPosition = std::clamp(caretPosition, 0, int(points.size()));
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(text);
}

void InputField::SetCaretPosition(int position) {
    caretPosition = std::clamp(position, 0, int(Decode(text).size()));
    UpdateVisuals();
}

void InputField::ActivateInputField() {
    if (focused || !Usable()) return;
    focused = true;
    textAtFocus = text;
    caretPosition = int(Decode(text).size());
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedObject(&Object());
    PlatformTextInput(true);
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the selection is touched, so an OnDeselect raised by that change returns at
    // once and onEndEdit fires a single time.
    focused = false;
    PlatformTextInput(false);
    // If another object has been selected meanwhile, its selection is left alone.
    if (EventSystem* events = EventSystem::Current(); events && events->SelectedObject() == &Object())
        events->SetSelectedObject(nullptr);
    UpdateVisuals();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    ActivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused) return;
    std::u32string points = Decode(text);
    std::u32string typed = Decode(utf8);
    std::erase_if(typed, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    // The typed part is cut here because Set would cut the end of the existing text instead. With
    // limit 5, text "abcd" and caret 1, typing "xy" inserts just "x" and gives "axbcd".
    if (characterLimit > 0)
        typed.resize(std::min(typed.size(), size_t(std::max(0, characterLimit - int(points.size())))));
    if (typed.empty()) return;
    points.insert(size_t(caretPosition), typed);
    // Moved before Set, whose UpdateVisuals draws the caret at this position.
    caretPosition += int(typed.size());
    Set(Utf8::Encode(points), true);
}

void InputField::OnKey(UiKey key) {
    if (!focused) return;
    std::u32string points = Decode(text);
    const int length = int(points.size());
    switch (key) {
        case UiKey::BACKSPACE:
            if (caretPosition > 0) {
                points.erase(size_t(caretPosition - 1), 1);
                --caretPosition;
                Set(Utf8::Encode(points), true);
            }
            break;
        case UiKey::DELETE:
            if (caretPosition < length) {
                points.erase(size_t(caretPosition), 1);
                Set(Utf8::Encode(points), true);
            }
            break;
        case UiKey::LEFT:
            SetCaretPosition(caretPosition - 1);
            break;
        case UiKey::RIGHT:
            SetCaretPosition(caretPosition + 1);
            break;
        case UiKey::HOME:
            SetCaretPosition(0);
            break;
        case UiKey::END:
            SetCaretPosition(length);
            break;
        case UiKey::RETURN:
            DeactivateInputField();
            break;
        case UiKey::ESCAPE:
            // The text is restored first so that onEndEdit reports the restored value;
            // onValueChanged fires before it if the text had changed.
            Set(textAtFocus, true);
            DeactivateInputField();
            break;
    }
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(textComponent);
    map.Remap(placeholder);
    map.Remap(caret);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Disabling ends a running edit, onEndEdit included, so platform text input is not left on.
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::UpdateVisuals() {
    Label* label = textComponent.Get();
    if (label) {
        label->settings.richText = false;
        label->text = text;
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
    Graphic* mark = caret.Get();
    if (!mark) return;
    mark->SetEnabled(focused);
    RectTransform* caretRect = mark->Rect();
    if (!label || !caretRect || !focused) return;
    // The caret stands after the last glyph before it, or where the line starts.
    const TextLayout layout = label->Layout(&UiResources::Atlas());
    float x = layout.Lines().empty() ? 0.0f : layout.Lines().front().left;
    for (const GlyphQuad& quad : layout.Quads())
        if (int(quad.character) < caretPosition) x = std::max(x, quad.x1);
    // Layout x counts from the left edge of the label's rectangle, so the caret is anchored to
    // that edge. Its y offset is left as it was.
    caretRect->anchorMin = caretRect->anchorMax = glm::vec2(0.0f, 0.5f);
    caretRect->anchoredPosition.x = x;
}

}  // namespace gs
