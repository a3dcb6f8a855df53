#pragma once

#include <string>
#include <vector>

#include "platform/gui/Graphic.h"
#include "platform/gui/Label.h"
#include "platform/gui/TextRenderer.h"
#include "widgets/GeneralGraphic.h"
#include "widgets/TextAnchor.h"

namespace gs {

// A rich-text widget on a label (bold, margin and indent tags; icons and
// arrows inline) whose outline switches pick one of the outline presets set up
// with it: 0 no outline, 1 normal, 2 thin, 3 fat. A switch whose preset is
// missing leaves the label as it is.
class GeneralRichText : public CopyableComponent<GeneralRichText, GeneralGraphic> {
public:
    static constexpr int NO_OUTLINE = 0;
    static constexpr int NORMAL_OUTLINE = 1;
    static constexpr int THIN_OUTLINE = 2;
    static constexpr int FAT_OUTLINE = 3;

    Handle<Label> text;
    std::vector<TextOutline> outlinePresets;

    Graphic* GetMaskableGraphic() const override { return text.Get(); }
    // Preset 1 when on, 0 when off.
    void EnableOutline(bool status) override;
    // Preset 2 when on, 0 when off.
    void EnableThinOutline(bool status) override;
    // Preset 3 when on, 0 when off.
    void EnableFatOutline(bool status) override;

    // Sets the text.
    void SetText(const std::string& newText);
    // The text, empty without a label.
    std::string GetText() const;
    // Sets the text and the font size.
    void SetText(const std::string& newText, int size);
    // Sets the text, then the style, then the size.
    void SetText(const std::string& newText, int size, FontStyle fontStyle);
    // Sets the style, then the size.
    void SetTextFont(int size, FontStyle style);
    void SetTextFontSize(int size);
    // Places the text in its rectangle.
    void SetAlignment(TextAnchor anchor);
    // Space added after every character, in hundredths of an em.
    void SetCharacterSpace(float space);
    // Takes the rectangle and the label on this element's own object.
    void Setup();

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    void UsePreset(int index);
};

}  // namespace gs
