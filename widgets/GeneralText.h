#pragma once

#include <string>

#include "platform/gui/Graphic.h"
#include "platform/gui/Label.h"
#include "widgets/GeneralGraphic.h"
#include "widgets/TextAnchor.h"

namespace gs {

// A plain text widget on a label, with an optional outline effect that the
// outline switches turn on and off. Woken without a label, it takes the one on
// its own object.
class GeneralText : public CopyableComponent<GeneralText, GeneralGraphic> {
public:
    Handle<Label> text;
    Handle<Outline> outline;

    Graphic* GetMaskableGraphic() const override { return text.Get(); }
    // Switches the outline effect, when there is one.
    void EnableOutline(bool status) override;

    // Sets the text.
    void SetText(const std::string& newText);
    // Sets the text and the font size.
    void SetText(const std::string& newText, int size);
    // Sets the text, then the style and the size.
    void SetText(const std::string& newText, int size, FontStyle fontStyle);
    // Sets the style, then the size.
    void SetTextFont(int size, FontStyle style);
    void SetTextFontSize(int size);
    // Places the text in its rectangle.
    void SetAlignment(TextAnchor anchor);
    // Lets lines run past the rectangle instead of wrapping.
    void SetHorizontalOverflow();

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace gs
