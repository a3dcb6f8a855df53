#pragma once

#include "platform/gui/Selectable.h"
#include "platform/gui/UiEvent.h"

namespace gs {

class ToggleGroup;

// An on/off control: a click flips it, its `graphic` (the check mark) shows
// while it is on, and its listeners hear every change of value. In a group,
// turning one toggle on turns the others off, and a group that does not allow
// switching off keeps its one toggle on.
class Toggle : public CopyableComponent<Toggle, Selectable>, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Sets the value, telling the listeners when it changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const { return group.Get(); }
    // Joins a group (null: leaves it).
    void SetGroup(ToggleGroup* newGroup);

    // Flips the value when interactable.
    void OnPointerClick(PointerEventData& event) override;
    // A copy points at the copies of its parts.
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn = false;
    Handle<ToggleGroup> group;
};

// Makes its toggles exclusive: at most one is on, and exactly one when
// `allowSwitchOff` is false (the first one registered is turned on if none is
// when the group starts).
class ToggleGroup : public CopyableComponent<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    // True when a toggle of the group is on.
    bool AnyTogglesOn() const;
    // The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, if switching off is allowed.
    void SetAllTogglesOff(bool notify = true);
    // Turns the first toggle on when switching off is not allowed and none is on.
    void EnsureValidState();
    // The live toggles of the group, in order of joining.
    std::vector<Toggle*> Toggles() const;

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns the others off after `toggle` went on.
    void NotifyToggleOn(Toggle& toggle, bool notify);

    std::vector<Handle<Toggle>> toggles;
};

}  // namespace gs
