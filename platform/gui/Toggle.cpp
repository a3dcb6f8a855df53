/*
 * Keeps a toggle's value, its mark and its group in step. Value changes go through Toggle::Set,
 * which asks the group whether the last toggle may go off and has it turn the others off, which
 * calls Set on them in turn. A group lists its toggles by handle while they are enabled, so
 * membership follows OnEnable and OnDisable.
 */
#include "platform/gui/Toggle.h"

#include <algorithm>

#include "platform/scene/CloneMap.h"

namespace gs {

// A disabled toggle only remembers the group here; OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group.Get()) old->Unregister(*this);
    group = newGroup;
    if (newGroup && IsActiveAndEnabled()) {
        newGroup->Register(*this);
        if (isOn) newGroup->NotifyToggleOn(*this, true);
    }
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic);
    map.Remap(group);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* joined = group.Get()) joined->Register(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* joined = group.Get()) joined->Unregister(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (Usable()) SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    // Stored before the group is asked, because AnyTogglesOn reads it and the others may only go
    // off while this one counts as on.
    isOn = value;
    ToggleGroup* joined = group.Get();
    if (joined && IsActiveAndEnabled()) {
        // The last toggle on in a group that may not be empty stays on.
        if (isOn || (!joined->AnyTogglesOn() && !joined->allowSwitchOff)) {
            // False when switching off was refused: if the only toggle on is clicked, isOn goes
            // false, none is left on, and it returns to true without an event.
            const bool changed = isOn;
            isOn = true;
            joined->NotifyToggleOn(*this, notify);
            if (!changed) {
                ShowGraphic();
                return;
            }
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Returns a separate list, so callers can loop over it while listeners make toggles join or leave.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const Handle<Toggle>& toggle : toggles)
        if (toggle) live.push_back(toggle.Get());
    return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : Toggles())
        if (toggle->IsOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted during the loop, otherwise the last toggle on would turn itself back on in Set.
    allowSwitchOff = true;
    for (Toggle* toggle : Toggles()) toggle->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> live = Toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !live.empty()) live.front()->SetIsOn(true);
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::none_of(toggles.begin(), toggles.end(),
                     [&](const Handle<Toggle>& t) { return t.Get() == &toggle; }))
        toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Also drops handles whose toggle no longer exists.
    std::erase_if(toggles, [&](const Handle<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    for (Toggle* toggle : Toggles())
        if (toggle != &on && toggle->IsOn()) toggle->Set(false, notify);
}

}  // namespace gs
