/*
 * Fills the pop-up's texts, fits its height to the body and wires up to three buttons, each shown
 * only when it has an action.
 */
#include "ui/TextPopUp.h"

#include <utility>

#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/UiSounds.h"

namespace gs {

namespace {

// A missing button drops its action silently. The action is tested before it is moved into the
// callback, since a moved-from function can no longer be relied on.
void Bind(const Handle<GeneralButton>& button, TextPopUp::Action action) {
    if (!button) return;
    button->Object().SetActive(action != nullptr);
    if (!action) return;
    button->ResetCallbackTo([action = std::move(action)] {
        UiSounds::PlayUiClick();
        action();
    });
}

}  // namespace

void TextPopUp::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(chapter);
    map.Remap(title);
    map.Remap(text);
    map.Remap(nextButton);
    map.Remap(nextChapterButton);
    map.Remap(replayChapterButton);
}

void TextPopUp::Setup(float, float, const std::string& body, const std::string& titleText,
                      const std::string& name, Action next, Action nextChapter, Action replayChapter) {
    SetAnchorUpperCenter();
    if (title) title->SetText(titleText);
    if (text) text->SetText(body);
    if (chapter) chapter->SetText(name);
    // The body's height is read only after this layout pass. A label 90 high then gives 110 + 90 =
    // 200 with the default offset.
    for (Canvas* canvas : Canvas::RootCanvases(Runtime())) canvas->UpdateLayout();
    const Label* label = text ? text->text.Get() : nullptr;
    SetHeight(offset + (label ? label->PreferredHeight() : 0.0f));
    Bind(nextButton, std::move(next));
    Bind(nextChapterButton, std::move(nextChapter));
    Bind(replayChapterButton, std::move(replayChapter));
}

}  // namespace gs
