/*
 * Keeps one option's slider, label and step tables in agreement. The slider holds the only copy of
 * the position; the label text and the interpreted value are worked out from it on request. Init
 * must run once to attach the sound and the action, after which a change of the slider drives
 * both.
 */
#include "ui/menu/MainMenuSliderOption.h"

#include <cmath>

#include "platform/gui/Label.h"
#include "platform/scene/CloneMap.h"

namespace gs {

void MainMenuSliderOption::Awake() {
    if (Slider* control = slider.Get()) {
        control->SetWholeNumbers(true);
        // Four texts give positions up to 3. The test for empty is needed because size() - 1 is
        // unsigned and would wrap to a huge maximum.
        if (!texts.empty()) control->SetRange(control->MinValue(), float(texts.size() - 1));
    }
}

// Call it once per option: each call adds its listeners to those already there.
void MainMenuSliderOption::Init(int sliderValue, std::function<void()> callback) {
    Slider* control = slider.Get();
    if (!control) return;
    // The range first, in case the option has not woken yet.
    if (!texts.empty()) control->SetRange(0.0f, float(texts.size() - 1));
    control->SetWholeNumbers(true);
    // Moving silently and running the callback by hand gives exactly one run at the start, even
    // when the slider already stood at this position. The listeners come last, so the start makes
    // no switch sound.
    control->SetValueWithoutNotify(float(sliderValue));
    if (callback) callback();
    Value();
    // `switchSound` is read at the time of the change, so it may be assigned after Init. Neither
    // listener refreshes the label; that happens when the callback calls Value().
    control->onValueChanged.AddListener([this](float) {
        if (switchSound) switchSound();
    });
    if (callback) control->onValueChanged.AddListener([callback](float) { callback(); });
}

int MainMenuSliderOption::value() const {
    const Slider* control = slider.Get();
    return control ? int(std::lround(control->Value())) : 0;
}

int MainMenuSliderOption::MaxPosition() const {
    const Slider* control = slider.Get();
    return control ? int(std::lround(control->MaxValue())) : 0;
}

int MainMenuSliderOption::Value() {
    const int position = value();
    const std::string shown = texts.empty() ? TextCallback() : ToString(position);
    if (GeneralRichText* label = information.Get()) label->SetText(title + ": " + shown);
    return position;
}

// Searches upwards from the lowest step, so the first of several equal values wins. With values
// {1, 2, 4}, asking for 4 moves to position 2, and asking for 3 moves to the lowest step. Steps
// past the end of the table stand for their own position, as in InterpretedValue.
void MainMenuSliderOption::SetValue(int interpreted) {
    Slider* control = slider.Get();
    if (!control) return;
    const int lowest = int(std::lround(control->MinValue()));
    for (int position = lowest; position <= MaxPosition(); ++position) {
        const int stands =
            position < int(interpretedValues.size()) ? interpretedValues[size_t(position)] : position;
        if (stands == interpreted) {
            control->SetValue(float(position));
            return;
        }
    }
    control->SetValue(float(lowest));
}

int MainMenuSliderOption::InterpretedValue() const {
    const int position = value();
    if (interpretedValues.empty()) return position;
    if (position < 0 || position >= int(interpretedValues.size())) return position;
    return interpretedValues[size_t(position)];
}

std::string MainMenuSliderOption::ToString(int index) const {
    if (index < 0 || index >= int(texts.size())) return {};
    return texts[size_t(index)];
}

std::string MainMenuSliderOption::text() const {
    const GeneralRichText* label = information.Get();
    const Label* shown = label ? label->text.Get() : nullptr;
    return shown ? shown->text : std::string();
}

// Points a copy's handles at its own label and slider instead of those of the object it was copied
// from.
void MainMenuSliderOption::RemapReferences(const CloneMap& map) {
    map.Remap(information);
    map.Remap(slider);
}

}  // namespace gs
