#pragma once

#include <functional>
#include <string>

#include "platform/scene/Handle.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralText.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

// A titled text panel hanging from the top of its layer, with up to three
// buttons: next, next chapter and replay chapter. Guided play and the tutorial
// fill it and destroy it; a click runs its action and leaves the pop-up to its
// owner. Its height is the body text's plus `offset`.
class TextPopUp : public CopyableComponent<TextPopUp, GeneralUiElement> {
public:
    using Action = std::function<void()>;

    Handle<GeneralText> chapter;
    Handle<GeneralText> title;
    Handle<GeneralRichText> text;
    Handle<GeneralButton> nextButton;
    Handle<GeneralButton> nextChapterButton;
    Handle<GeneralButton> replayChapterButton;
    // The pop-up's height beyond its body text.
    float offset = 110.0f;

    // Fills the pop-up (x and y are not used): the body, the title, the
    // chapter's name; each given action gets its button, which plays the click
    // sound and runs it; the buttons without an action are hidden.
    void Setup(float x, float y, const std::string& body, const std::string& titleText,
               const std::string& name, Action next = nullptr, Action nextChapter = nullptr,
               Action replayChapter = nullptr);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace gs
