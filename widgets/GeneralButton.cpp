/*
 * Builds a button around a toolkit control: click callbacks go into the control's listener list,
 * while layers, label and symbols are optional handles tested before use. Waking adds the click
 * sound unless code has already set up the callbacks; Init clears the list and adds the sound
 * before the caller's callback. Pointer enter and leave drive both the scaling and one delayed
 * help routine. Clearing also drops the help callback, so it has to be added after Init or
 * ResetCallbackTo.
 */
#include "widgets/GeneralButton.h"

#include "platform/core/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneRuntime.h"
#include "widgets/ColorConversion.h"
#include "widgets/GeneralColors.h"
#include "widgets/UiSounds.h"

namespace gs {

// The fields missing from this list start at their defaults; with `callbacksSetUp` false again,
// the copy adds its own click sound when it wakes. A new field that copies should keep has to be
// listed here by hand.
GeneralButton::GeneralButton(const GeneralButton& other)
    : CopyableComponent<GeneralButton, GeneralUiElement>(other),
      playClickSound(other.playClickSound),
      startSymbol(other.startSymbol),
      text(other.text),
      button(other.button),
      shadow(other.shadow),
      outline(other.outline),
      background(other.background),
      activationBar(other.activationBar),
      scaling(other.scaling),
      help(other.help),
      isSet(other.isSet),
      cardSymbol(other.cardSymbol) {}

// The copy constructor takes the handles over unchanged, so a new handle field needs a line here
// too, or a cloned button would go on pointing at the original's part.
void GeneralButton::RemapReferences(const CloneMap& map) {
    GeneralUiElement::RemapReferences(map);
    map.Remap(startSymbol);
    map.Remap(text);
    map.Remap(button);
    map.Remap(shadow);
    map.Remap(outline);
    map.Remap(background);
    map.Remap(activationBar);
    map.Remap(cardSymbol);
}

void GeneralButton::Awake() {
    GeneralUiElement::Awake();
    Control();
    // A button set up by Init before it first woke already has its callbacks.
    if (!callbacksSetUp) AddClickSoundCallback();
}

// Stores a control it finds in `button`; while none is found, each call looks again.
// SetButtonInteractable, IsInteractable and the colour scheme test `button` directly, so they
// depend on this having run or on the handle being set beforehand.
Button* GeneralButton::Control() {
    if (!button) button = Object().GetComponent<Button>();
    return button.Get();
}

void GeneralButton::AddClickSoundCallback() {
    // The listener holds a handle instead of a bare `this`, so it can test whether the button
    // still exists at the time of the click.
    Handle<GeneralButton> self(this);
    AddCallback([self] {
        if (self) self->PlayClickSound();
    });
}

void GeneralButton::PlayClickSound() const {
    switch (playClickSound) {
        case ClickSound::NONE:
            break;
        case ClickSound::UI_CLICK:
            UiSounds::PlayUiClick();
            break;
        case ClickSound::UI_BACK:
            UiSounds::PlayUiBack();
            break;
        case ClickSound::UI_SWOOSH:
            UiSounds::PlayUiSwoosh();
            break;
        case ClickSound::UI_OPEN_MENU:
            UiSounds::PlayUiOpenMenu();
            break;
        case ClickSound::UI_SWITCH:
            UiSounds::PlayUiSwitch();
            break;
    }
}

void GeneralButton::Init(const std::string& name) {
    Object().SetName(name);
    ClearCallbacks();
    // The listener reads the sound kind at each click, so UI_CLICK can later become UI_BACK
    // without another Init. After an Init with NONE there is no listener, and changing the kind
    // stays silent until the next one.
    if (playClickSound != ClickSound::NONE) AddClickSoundCallback();
}

void GeneralButton::Init(const std::string& name, const CardSymbol* symbolTemplate, float symbolScale,
                         std::optional<std::uint32_t> symbolColor, Callback callback) {
    Init(name);
    if (startSymbol) startSymbol->SetText("");
    // Repeated set-up must not pile up symbols: the old one goes with its whole object, and the
    // handle is emptied so that the early returns below leave no symbol behind.
    if (CardSymbol* old = cardSymbol.Get()) Runtime().Destroy(old->Object());
    cardSymbol.Reset();
    if (callback) AddCallback(std::move(callback));
    if (!symbolTemplate) return;
    // Control() has filled `button` whenever it returns non-null, so the first branch can use the
    // handle; without a control the symbol goes under this object.
    SceneObject& parent = Control() ? button->Object() : Object();
    CardSymbol* copy = Runtime().Instantiate(*symbolTemplate, &parent);
    if (!copy) {
        Log::Warning("GeneralButton: the symbol of " + name + " could not be copied");
        return;
    }
    copy->SetSizeCustom(symbolScale);
    cardSymbol = copy;
    // SetColor also makes this the symbol's default colour; with no colour given, the copy's
    // colours are left alone.
    if (symbolColor) copy->SetColor(*symbolColor);
}

void GeneralButton::AddCallback(Callback callback) {
    if (Button* control = Control()) control->onClick.AddListener(std::move(callback));
}

void GeneralButton::ClearCallbacks() {
    // Set even when no control is found. Without it, a later Awake would add a second click sound
    // after Init, or break the silence of ResetCallbackTo.
    callbacksSetUp = true;
    if (Button* control = Control()) control->onClick.RemoveAllListeners();
    longPressCallback = nullptr;
}

void GeneralButton::ResetCallbackTo(Callback callback) {
    ClearCallbacks();
    AddCallback(std::move(callback));
}

void GeneralButton::AddLongPressCallback(Callback callback) {
    longPressCallback = std::move(callback);
}

void GeneralButton::SetButtonInteractable(bool status) {
    if (button) button->SetInteractable(status);
}

bool GeneralButton::IsInteractable() const {
    return button && button->IsInteractable();
}

void GeneralButton::Set(bool status) {
    isSet = status;
    if (activationBar) activationBar->SetEnabled(status);
}

void GeneralButton::SetText(const std::string& newText) {
    if (text) text->SetText(newText);
}

void GeneralButton::SetTextFontSize(int size) {
    if (text) text->SetTextFontSize(size);
}

void GeneralButton::SetTextAlpha(float alpha) {
    if (text) text->SetAlpha(alpha);
}

void GeneralButton::SetButtonSymbolColor(std::uint32_t color) {
    if (cardSymbol) cardSymbol->SetColor(color);
    if (startSymbol) startSymbol->SetColor(color);
    if (text) text->SetColor(color);
}

void GeneralButton::SetButtonSymbolWhite() {
    SetButtonSymbolColor(GeneralColors::offWhite);
}

void GeneralButton::SetButtonSymbolLightGray() {
    SetButtonSymbolColor(GeneralColors::lightGray);
}

void GeneralButton::SetButtonSymbolGray() {
    SetButtonSymbolColor(GeneralColors::gray);
}

void GeneralButton::SetButtonSymbolPosition(float x, float y) {
    if (startSymbol) startSymbol->SetPosition(x, y);
}

void GeneralButton::ShowOutline(bool status) {
    if (outline) outline->SetEnabled(status);
}

void GeneralButton::ShowShadow(bool status) {
    if (shadow) shadow->SetEnabled(status);
}

void GeneralButton::SetOutlineGray() {
    if (outline) outline->color = PackedToColor(GeneralColors::darkGray);
}

void GeneralButton::SetOutlineWhite() {
    if (outline) outline->color = PackedToColor(GeneralColors::offWhite);
}

void GeneralButton::SetTransparent() {
    ShowOutline(false);
    ShowShadow(false);
    // The mask clears the highest byte, alpha, and keeps the other three: 0xFF1E1E1E becomes
    // 0x001E1E1E.
    if (background) background->color = PackedToColor(ColorToPacked(background->color) & 0x00FFFFFFu);
}

void GeneralButton::SetButtonColorSchemeAction() {
    if (!button) return;
    const glm::vec4 dark = PackedToColor(GeneralColors::darkGray);
    button->colors.normalColor = dark;
    button->colors.highlightedColor = dark;
    button->colors.disabledColor = dark;
    button->colors.pressedColor = PackedToColor(GeneralColors::lightGray);
    // The new tints show at once.
    button->SetInteractable(button->IsInteractable());
}

void GeneralButton::SetScaling(bool status) {
    scaling = status;
}

// The scale is set, not multiplied, so entering twice stays at 0.9 instead of shrinking to 0.81.
void GeneralButton::ScaleLayers(float scale) {
    const glm::vec3 scale3(scale);
    if (background) background->Object().SetLocalScale(scale3);
    if (outline) outline->Object().SetLocalScale(scale3);
    if (shadow) shadow->Object().SetLocalScale(scale3);
    if (button) button->Object().SetLocalScale(scale3);
}

void GeneralButton::OnPointerEnter(PointerEventData&) {
    if (scaling && IsInteractable()) ScaleLayers(pressedScale);
    // Help asks for an active element, not an interactable control, so the timer also starts on a
    // button that can't be clicked.
    if (help && IsActiveAndEnabled()) {
        // A second enter without a leave restarts the timer rather than running the help twice.
        longPressRoutine.Stop();
        longPressRoutine = StartRoutine(HelpRoutine());
    }
}

void GeneralButton::OnPointerExit(PointerEventData&) {
    // Interactability is not asked here: a button disabled while the pointer was over it would
    // otherwise stay at 0.9.
    if (scaling) ScaleLayers(1.0f);
    if (help) longPressRoutine.Stop();
}

Routine GeneralButton::HelpRoutine() {
    // Leaving the button during this wait stops the routine, so neither the log lines nor the
    // callback are reached.
    co_await WaitSeconds(helpDelay);
    Log::Info("GeneralButton: Button help is showed for " + Object().Name());
    if (longPressCallback) {
        Log::Info("GeneralButton: Has long press callback");
        // Runs a copy because the callback may itself call Init or ClearCallbacks, which would
        // destroy the stored function while it is executing.
        Callback callback = longPressCallback;
        callback();
    }
}

}  // namespace gs
