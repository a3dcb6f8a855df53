#pragma once

#include <string>

#include "platform/gui/Label.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiEvent.h"

namespace gs {

// A one-line text entry. Pressing it selects it for editing (and starts the
// platform's text input); typed text goes in at the caret up to
// `characterLimit` characters (0: no limit), Backspace and Delete remove the
// character before or after the caret, the arrow keys, Home and End move it,
// Return ends the edit and Escape ends it with the text it had when the edit
// began. Pressing elsewhere ends the edit too. The label shows the text as it
// stands (never as rich text), the placeholder shows while the text is empty,
// and the caret graphic (a child of the label's object) shows at the caret
// while editing. Characters are counted as code points.
class InputField : public CopyableComponent<InputField, Selectable>,
                   public ITextInputHandler,
                   public IDeselectHandler {
public:
    Handle<Label> textComponent;
    Handle<Graphic> placeholder;
    Handle<Graphic> caret;
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& Text() const { return text; }
    // Replaces the text (cut to the limit), telling the listeners when it changes.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    bool IsFocused() const { return focused; }
    // Starts editing with the caret at the end; ends it (telling onEndEdit).
    void ActivateInputField();
    void DeactivateInputField();
    // The caret, in characters from the start.
    int CaretPosition() const { return caretPosition; }
    // Moves the caret, kept within the text.
    void SetCaretPosition(int position);

    // Pressing starts the edit; typed text and keys edit; losing the selection ends it.
    void OnPointerDown(PointerEventData& event) override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(UiKey key) override;
    void OnDeselect() override;
    // A copy points at the copies of its parts.
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(const std::string& value, bool notify);
    void UpdateVisuals();

    std::string text;
    std::string textAtFocus;
    bool focused = false;
    int caretPosition = 0;
};

}  // namespace gs
