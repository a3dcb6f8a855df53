#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Slider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "widgets/GeneralRichText.h"

namespace gs {

// One option of the main menu: a slider of whole steps under a label that
// reads "Title: text of the step". Each step may stand for a value of its own
// (the players option's steps stand for 1 to 8 players); without a value
// table a step stands for its position. Init moves the slider to the stored
// position and runs the option's action once, so that the stored options are
// applied at every menu start; from then on every change plays the switch
// sound and runs the action.
class MainMenuSliderOption : public CopyableComponent<MainMenuSliderOption> {
public:
    Handle<GeneralRichText> information;
    Handle<Slider> slider;
    std::string title;
    // The display text of every step; the slider has as many steps.
    std::vector<std::string> texts;
    // The value every step stands for (empty: its position).
    std::vector<int> interpretedValues;
    // Plays the switch sound on a change (none: silent).
    std::function<void()> switchSound;

    // Moves to `sliderValue`, runs `callback` once and then on every change.
    void Init(int sliderValue, std::function<void()> callback);
    // Refreshes the label and gives the position.
    int Value();
    // The position.
    int value() const;
    // Moves to the first step that stands for `interpreted` (the lowest step when none does).
    void SetValue(int interpreted);
    // The value of the step at the position.
    int InterpretedValue() const;
    // The display text of step `index` (empty outside the steps).
    std::string ToString(int index) const;
    // The label's text.
    std::string text() const;
    // The display text of a step of an option without texts.
    virtual std::string TextCallback() const { return "not set"; }
    // The highest position.
    int MaxPosition() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
};

}  // namespace gs
