/*
 * Fills a column of action buttons from a pool made once, and animates them in, out and to new
 * heights. A button moves from the store to the queue, from there into an active group, and back
 * to the store when that group is cleared. A caller starts a set with NewPanel, adds its buttons
 * with AddButton and shows them with AnimateButtonEntry. PrependButton, AppendButton and
 * RemoveButton edit the first group instead, and AnimateButtonRelocation then moves the buttons to
 * fit. The grow and shrink routines outlive these calls, so they hold handles and take turns
 * through one flag of the panel.
 */
#include "ui/ActionPanel.h"

#include <algorithm>
#include <utility>

#include <glm/vec3.hpp>

#include "model/UtilityMotion.h"
#include "platform/core/Log.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/DrawerUi.h"
#include "view/PrefabManager.h"

namespace gs {

namespace {

void SetScale(GeneralButton& button, float scale) {
    button.Object().SetLocalScale(glm::vec3(scale));
}

// The routines run over many frames in which a button may be destroyed, so they get handles to
// test again after each wait, not raw pointers.
std::vector<Handle<GeneralButton>> Handles(const std::vector<GeneralButton*>& buttons) {
    std::vector<Handle<GeneralButton>> handles;
    for (GeneralButton* button : buttons) handles.emplace_back(button);
    return handles;
}

}  // namespace

// The turn of one grow or shrink animation: waits until no other animation
// runs, then holds the panel's flag until the routine holding it ends, stopped
// or not, so that an animation cut off never blocks the ones after it.
struct ActionPanel::Turn {
    Handle<ActionPanel> panel;
    // Tells a routine that owns the flag from one still waiting. Without it, a waiting routine
    // that is stopped would clear the flag of the animation then running.
    bool held = false;
    explicit Turn(ActionPanel& owner) : panel(&owner) {}
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() {
        if (held && panel) panel->fadeInProgress = false;
    }
    // False once the panel is gone, so a waiting routine does not loop for ever. No wait may come
    // between this test and Claim, or two routines could both take the turn.
    bool Busy() const { return panel && panel->fadeInProgress; }
    void Claim() {
        if (!panel) return;
        panel->fadeInProgress = true;
        held = true;
    }
};

// --- The pool ---

ActionPanel::ButtonStore::ButtonStore(const std::string& templateName, SceneObject& parent, int size) {
    // A missing template ends the loop at once, and the pool keeps just the buttons made so far.
    for (int i = 0; i < size; ++i) {
        SceneObject* copy = parent.Runtime().Instantiate(templateName, &parent);
        GeneralButton* button = copy ? copy->GetComponent<GeneralButton>() : nullptr;
        if (!button) {
            Log::Warning("ActionPanel: no button template " + templateName);
            if (copy) parent.Runtime().Destroy(*copy);
            return;
        }
        if (!button->rect) button->rect = copy->GetComponent<RectTransform>();
        Free(*button);
        button->ShowOutline(true);
        button->ShowShadow(true);
        button->SetOutlineWhite();
        button->SetButtonSymbolWhite();
        button->SetAnchorBottomRight();
        // Pooled buttons rest at scale 0 and not interactable. AnimateButtonRelocation relies on
        // the latter to tell new buttons from shown ones.
        button->SetButtonInteractable(false);
        button->SetButtonColorSchemeAction();
        SetScale(*button, 0.0f);
        store.emplace_back(button);
    }
}

// Only resets the button under the unused name. Callers put it back in the store themselves.
void ActionPanel::ButtonStore::Free(GeneralButton& button) {
    button.Init(unusedName);
}

// Skips handles whose button is gone, so the result can be shorter than the list, but the order
// stays.
std::vector<GeneralButton*> ActionPanel::ButtonStore::Live(const std::vector<Handle<GeneralButton>>& list) {
    std::vector<GeneralButton*> buttons;
    for (const Handle<GeneralButton>& button : list)
        if (button) buttons.push_back(button.Get());
    return buttons;
}

// Takes the button that has been in the store longest. As released buttons go to the back, one
// that may still be shrinking is reused last. The caller must put the result in the queue or a
// group, or the pool loses it.
GeneralButton* ActionPanel::ButtonStore::GetButton() {
    while (!store.empty()) {
        Handle<GeneralButton> button = store.front();
        store.erase(store.begin());
        if (button) return button.Get();
    }
    Log::Warning("ActionPanel: every button of the pool is in use");
    return nullptr;
}

void ActionPanel::ButtonStore::AddButtonToQueue(GeneralButton& button) {
    newButtons.emplace_back(&button);
}

void ActionPanel::ButtonStore::AddToFirstGroup(GeneralButton& button, int location) {
    if (activeButtonsGroups.empty()) activeButtonsGroups.emplace_back();
    std::vector<Handle<GeneralButton>>& group = activeButtonsGroups.front();
    // The location is not an index: -1 appends, and every other value inserts at the front.
    if (location == -1)
        group.emplace_back(&button);
    else
        group.insert(group.begin(), Handle<GeneralButton>(&button));
}

void ActionPanel::ButtonStore::RemoveFromFirstGroup(GeneralButton& button) {
    if (activeButtonsGroups.empty()) return;
    std::vector<Handle<GeneralButton>>& group = activeButtonsGroups.front();
    const auto found = std::find(group.begin(), group.end(), Handle<GeneralButton>(&button));
    // A button outside the first group is left alone, so it cannot enter the store twice.
    if (found == group.end()) return;
    group.erase(found);
    Free(button);
    store.emplace_back(&button);
}

std::vector<GeneralButton*> ActionPanel::ButtonStore::NewGroup() {
    // Read before the move below empties the queue. An empty queue still adds an empty group,
    // which a later ClearFirstGroup takes off.
    const std::vector<GeneralButton*> queued = Live(newButtons);
    activeButtonsGroups.push_back(std::move(newButtons));
    newButtons.clear();
    return queued;
}

void ActionPanel::ButtonStore::ClearFirstGroup() {
    if (activeButtonsGroups.empty()) return;
    for (GeneralButton* button : Live(activeButtonsGroups.front())) {
        Free(*button);
        store.emplace_back(button);
    }
    // The next group, if there is one, now becomes the first, which the edits and lookups work on.
    activeButtonsGroups.erase(activeButtonsGroups.begin());
}

std::vector<GeneralButton*> ActionPanel::ButtonStore::GetFirstGroup() const {
    return activeButtonsGroups.empty() ? std::vector<GeneralButton*>() : Live(activeButtonsGroups.front());
}

GeneralButton* ActionPanel::ButtonStore::FindInFirstGroup(std::string_view name) const {
    for (GeneralButton* button : GetFirstGroup())
        if (button->Object().Name() == name) return button;
    return nullptr;
}

// --- The panel ---

ActionPanel::ActionPanel(const ActionPanel& other)
    : CopyableComponent<ActionPanel, GeneralUiElement>(other),
      yButtonOffset(other.yButtonOffset),
      buttonDrawer(other.buttonDrawer) {}

void ActionPanel::Start() {
    EnsureStore();
}

void ActionPanel::EnsureStore() {
    if (storeMade) return;
    // Set before the registry is looked up, so a failed attempt is not repeated. The store then
    // stays empty and GetButton returns null.
    storeMade = true;
    PrefabManager* registry = PrefabManager::Instance();
    if (!registry) {
        Log::Warning("ActionPanel: no template registry for the buttons");
        return;
    }
    buttonStore = ButtonStore(registry->gui.buttonPrefab, Object(), poolSize);
}

// Sets the height anew on each call, so a y given to the panel elsewhere does not last. The
// drawer's edge counts only while the drawer is active in the hierarchy.
void ActionPanel::LateUpdate() {
    const DrawerUi* drawer = buttonDrawer.Get();
    const bool riding = drawer && drawer->Object().ActiveInHierarchy();
    SetPositionY(yButtonOffset + (riding ? drawer->DrawerEdgePosition() : 0.0f));
}

std::vector<float> ActionPanel::StackedHeights(const std::vector<GeneralButton*>& buttons) {
    std::vector<float> heights;
    if (buttons.empty()) {
        Log::Warning("ActionPanel: Activating action panel buttons without buttons");
        return heights;
    }
    // With a padding of 10 and two buttons 50 high, the heights are 10 and 10 + 50 + 10 = 70.
    float y = padding;
    for (const GeneralButton* button : buttons) {
        heights.push_back(y);
        y += button->GetHeight() + padding;
    }
    return heights;
}

void ActionPanel::SetUpButton(GeneralButton& button, const std::string& name, const CardSymbol* symbol,
                              Callback callback, ScreenSounds::Clip audioClip,
                              std::optional<std::uint32_t> color, float size, float symbolScale) {
    button.Init(name, symbol, symbolScale * 0.83f, color, nullptr);
    button.SetSize(size * actionButtonWidth, size * actionButtonHeight);
    Handle<ActionPanel> self(this);
    Handle<GeneralButton> pressed(&button);
    // Records the press for ShrinkAway, which shrinks this button ahead of the others. It is added
    // before the caller's callback, since that may itself replace the panel.
    button.AddCallback([self, pressed] {
        if (self) self->pressedButton = pressed;
    });
    button.AddCallback([clip = std::move(audioClip)] {
        ScreenSounds::PlayClip(clip, ScreenSounds::Sound::ACTION_BUTTON, 1.0f);
    });
    if (callback) button.AddCallback(std::move(callback));
}

void ActionPanel::NewPanel(const std::string& name) {
    EnsureStore();
    buttonSetName = name;
    const std::vector<GeneralButton*> group = buttonStore.GetFirstGroup();
    // The handles are taken before ClearFirstGroup empties the group. The buttons count as
    // released at once, while their shrinking goes on.
    if (!group.empty()) StartRoutine(ShrinkAway(Handles(group), 0.0f));
    buttonStore.ClearFirstGroup();
}

void ActionPanel::AddButton(const std::string& name, const CardSymbol* symbol, Callback callback,
                            ScreenSounds::Clip audioClip, std::optional<std::uint32_t> color, float size,
                            float symbolScale) {
    EnsureStore();
    GeneralButton* button = buttonStore.GetButton();
    if (!button) return;
    buttonStore.AddButtonToQueue(*button);
    SetUpButton(*button, name, symbol, std::move(callback), std::move(audioClip), color, size, symbolScale);
}

// Until this call, added buttons sit in the queue, where GetButtons and RemoveButton do not see
// them.
void ActionPanel::AnimateButtonEntry() {
    EnsureStore();
    // The queued buttons grow in, even when an earlier group was never emptied.
    const std::vector<GeneralButton*> group = buttonStore.NewGroup();
    if (group.empty()) return;
    const std::vector<float> heights = StackedHeights(group);
    for (size_t i = 0; i < group.size(); ++i) group[i]->SetPosition(0.0f, heights[i]);
    StartRoutine(GrowIn(Handles(group)));
}

void ActionPanel::PrependButton(const std::string& name, const CardSymbol* symbol, Callback callback,
                                ScreenSounds::Clip audioClip, std::optional<std::uint32_t> color, float size,
                                float symbolScale) {
    EnsureStore();
    GeneralButton* button = buttonStore.GetButton();
    if (!button) return;
    buttonStore.AddToFirstGroup(*button, 0);
    SetUpButton(*button, name, symbol, std::move(callback), std::move(audioClip), color, size, symbolScale);
}

void ActionPanel::AppendButton(const std::string& name, const CardSymbol* symbol, Callback callback,
                               ScreenSounds::Clip audioClip, std::optional<std::uint32_t> color, float size,
                               float symbolScale) {
    EnsureStore();
    GeneralButton* button = buttonStore.GetButton();
    if (!button) return;
    buttonStore.AddToFirstGroup(*button, -1);
    SetUpButton(*button, name, symbol, std::move(callback), std::move(audioClip), color, size, symbolScale);
}

// Only the first button of that name goes. The rest keep their places until
// AnimateButtonRelocation closes the gap.
void ActionPanel::RemoveButton(std::string_view name) {
    GeneralButton* button = buttonStore.FindInFirstGroup(name);
    if (!button) return;
    StartRoutine(ShrinkAway({Handle<GeneralButton>(button)}, 0.01f));
    buttonStore.RemoveFromFirstGroup(*button);
}

void ActionPanel::AnimateButtonRelocation() {
    const std::vector<GeneralButton*> group = buttonStore.GetFirstGroup();
    if (group.empty()) return;
    const std::vector<float> heights = StackedHeights(group);
    // The buttons already shown slide first, then the new ones grow in, each kind in its order.
    std::vector<size_t> order(group.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // For a new button followed by two shown ones the order becomes 1, 2, 0. Heights are looked up
    // by the old index, so the new button still gets the first place.
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return group[i]->IsInteractable(); });
    std::vector<Handle<GeneralButton>> buttons;
    std::vector<float> targets;
    for (size_t i : order) {
        buttons.emplace_back(group[i]);
        targets.push_back(heights[i]);
    }
    StartRoutine(Relocate(std::move(buttons), std::move(targets)));
}

std::vector<GeneralButton*> ActionPanel::GetButtonObjects() const {
    return buttonStore.GetFirstGroup();
}

std::vector<std::string> ActionPanel::GetButtons() const {
    std::vector<std::string> names;
    for (const GeneralButton* button : buttonStore.GetFirstGroup()) names.push_back(button->Object().Name());
    return names;
}

Routine ActionPanel::Scale(std::vector<Handle<GeneralButton>> buttons, float from, float to) {
    for (const Handle<GeneralButton>& button : buttons)
        if (button) SetScale(*button, from);
    // The mover adds steps to the current scale, 0.99 in total for a growth from 0.01 to 1. It
    // copies the handles because the loop after the wait needs them too.
    Utility::Mover mover = [buttons](float step) {
        for (const Handle<GeneralButton>& button : buttons)
            if (button) button->Object().SetLocalScale(button->Object().LocalScale() + glm::vec3(step));
    };
    Routine slide = Utility::WaitForSMove(to - from, animationTime, std::move(mover));
    co_await std::move(slide);
    // Sets the exact end value, so rounding in the added steps leaves nothing behind.
    for (const Handle<GeneralButton>& button : buttons)
        if (button) SetScale(*button, to);
}

Routine ActionPanel::GrowIn(std::vector<Handle<GeneralButton>> buttons) {
    Turn turn(*this);
    while (turn.Busy()) co_await NextFrame();
    turn.Claim();
    // Buttons grow one after another under a single turn, so three of them hold it for three
    // animation times. Each can be pressed only at full size.
    for (const Handle<GeneralButton>& button : buttons) {
        if (!button) continue;
        Routine grow = Scale({button}, 0.01f, 1.0f);
        co_await std::move(grow);
        if (button) button->SetButtonInteractable(true);
    }
}

Routine ActionPanel::ShrinkAway(std::vector<Handle<GeneralButton>> buttons, float endScale) {
    // Done before waiting for the turn, so that a button on its way out cannot be pressed
    // meanwhile.
    for (const Handle<GeneralButton>& button : buttons)
        if (button) button->SetButtonInteractable(false);
    Turn turn(*this);
    while (turn.Busy()) co_await NextFrame();
    turn.Claim();
    // The pressed button shrinks first and alone, then the others together. A press on a button
    // outside this list stays recorded.
    if (pressedButton) {
        const auto pressed = std::find(buttons.begin(), buttons.end(), pressedButton);
        if (pressed != buttons.end()) {
            Routine alone = Scale({*pressed}, 1.0f, endScale);
            buttons.erase(pressed);
            co_await std::move(alone);
            pressedButton.Reset();
        }
    }
    if (buttons.empty()) co_return;
    Routine together = Scale(std::move(buttons), 1.0f, endScale);
    co_await std::move(together);
}

// Takes no turn itself, because GrowIn claims one for each new button and would wait for ever on a
// turn held here.
Routine ActionPanel::Relocate(std::vector<Handle<GeneralButton>> buttons, std::vector<float> heights) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Handle<GeneralButton> button = buttons[i];
        if (!button) continue;
        if (button->IsInteractable()) {
            Routine slide = button->WaitForMoveY(heights[i] - button->GetPosition().y, animationTime);
            co_await std::move(slide);
            if (button) button->SetPositionY(heights[i]);
            continue;
        }
        // A new button is not shown yet, so it is put straight at its height instead of sliding
        // there.
        button->SetPosition(0.0f, heights[i]);
        Routine grow = GrowIn({button});
        co_await std::move(grow);
    }
}

}  // namespace gs
