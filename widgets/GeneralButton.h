#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/Button.h"
#include "platform/gui/PointerEvents.h"
#include "platform/gui/UiImage.h"
#include "platform/scene/Routine.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralRichText.h"
#include "widgets/GeneralUiElement.h"
#include "widgets/RichTextFontAwesome.h"

namespace gs {

// The button of every screen: a toolkit button whose click runs its callbacks
// in the order they were added, the click sound of its kind first; an optional
// icon glyph, label and card symbol; shadow, outline, background and
// activation-bar layers; a smaller look while the pointer is over it (when
// `scaling` is on); and a help callback that runs when the pointer stays on it
// for a second (on a touch screen: a finger held on it).
class GeneralButton : public CopyableComponent<GeneralButton, GeneralUiElement>,
                      public IPointerEnterHandler,
                      public IPointerExitHandler {
public:
    enum class ClickSound {
        NONE = 0,
        UI_CLICK = 1,
        UI_BACK = 2,
        UI_SWOOSH = 3,
        UI_OPEN_MENU = 4,
        UI_SWITCH = 5
    };
    using Callback = std::function<void()>;

    // Seconds the pointer must stay on the button before its help runs.
    static constexpr double helpDelay = 1.0;
    // Local scale of the layers while the pointer is over a scaling button.
    static constexpr float pressedScale = 0.9f;

    ClickSound playClickSound = ClickSound::NONE;
    Handle<RichTextFontAwesome> startSymbol;
    Handle<GeneralRichText> text;
    Handle<Button> button;
    Handle<UiImage> shadow;
    Handle<UiImage> outline;
    Handle<UiImage> background;
    Handle<UiImage> activationBar;
    bool scaling = false;
    bool help = true;
    // The last state given to Set.
    bool isSet = false;
    // The running help routine.
    RoutineHandle longPressRoutine;
    Callback longPressCallback;
    // The symbol made by the symbol form of Init.
    Handle<CardSymbol> cardSymbol;

    GeneralButton() = default;
    // A copy keeps the set-up, not the callbacks or the running help of the original.
    GeneralButton(const GeneralButton& other);

    // Names the object, drops every callback and adds the click sound (unless NONE).
    void Init(const std::string& name);
    // Init(name), then empties the icon glyph, replaces the card symbol by a
    // copy of `symbolTemplate` under the button's control at `symbolScale`
    // (coloured when a colour is given) and adds `callback` when given.
    void Init(const std::string& name, const CardSymbol* symbolTemplate, float symbolScale,
              std::optional<std::uint32_t> symbolColor, Callback callback);
    // Appends a click callback.
    void AddCallback(Callback callback);
    // Removes every click callback, the click sound included, and the help callback.
    void ClearCallbacks();
    // ClearCallbacks, then AddCallback: silent until the next Init.
    void ResetCallbackTo(Callback callback);
    // Sets the help callback, replacing the previous one.
    void AddLongPressCallback(Callback callback);
    // The control's own interactable flag.
    void SetButtonInteractable(bool status);
    bool IsInteractable() const;
    // Sets `isSet` and shows or hides the activation bar.
    void Set(bool status);

    // Forward to the label.
    void SetText(const std::string& newText);
    void SetTextFontSize(int size);
    void SetTextAlpha(float alpha);

    // Colours the card symbol, the icon glyph and the label, each when present.
    void SetButtonSymbolColor(std::uint32_t color);
    void SetButtonSymbolWhite();
    void SetButtonSymbolLightGray();
    void SetButtonSymbolGray();
    // Places the icon glyph.
    void SetButtonSymbolPosition(float x, float y);

    // Shows or hides the outline layer, or the shadow layer.
    void ShowOutline(bool status);
    void ShowShadow(bool status);
    // Outline layer colour dark grey or off-white.
    void SetOutlineGray();
    void SetOutlineWhite();
    // Hides outline and shadow and makes the background fully transparent.
    void SetTransparent();
    // Dark grey in every state, light grey while pressed.
    void SetButtonColorSchemeAction();
    void SetScaling(bool status);

    // Pointer over the button: the smaller look and the help timer.
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    // Plays the sound of `playClickSound` (nothing for NONE).
    void PlayClickSound() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;

private:
    // The control: `button`, else the one on this object.
    Button* Control();
    void AddClickSoundCallback();
    void ScaleLayers(float scale);
    Routine HelpRoutine();

    // Set once Init or a clear has set up the callbacks in code.
    bool callbacksSetUp = false;
};

}  // namespace gs
