#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "ui/ScreenSounds.h"
#include "widgets/CardSymbol.h"
#include "widgets/GeneralButton.h"
#include "widgets/GeneralUiElement.h"

namespace gs {

class DrawerUi;
class SceneObject;

// The column of large round action buttons at the bottom right of the screen
// (Start, Shutdown, Execute, Abort, FastForward, Stop; Options, RateMe and
// Back in the main menu). Its buttons come from a pool of ten made when the
// panel starts and are never destroyed; one named set shows at a time,
// stacked upward from the panel's bottom with gaps of 20. Every change is
// animated: a new set's buttons grow in one after another, a replaced set
// shrinks away (the pressed button alone first, then the others together),
// and the animations run one at a time in the order they were asked for. In a
// play scene the panel rides on the top edge of the info drawer.
//
// A set is filled in one go (NewPanel, AddButton..., AnimateButtonEntry) or
// changed in place (PrependButton, AppendButton, RemoveButton, then
// AnimateButtonRelocation).
class ActionPanel : public CopyableComponent<ActionPanel, GeneralUiElement> {
public:
    using Callback = std::function<void()>;

    // The pool of buttons: the free ones, those queued for the next set, and
    // the shown groups (the first is the current set).
    class ButtonStore {
    public:
        ButtonStore() = default;
        // Makes `size` copies of the button template `templateName` under `parent`.
        ButtonStore(const std::string& templateName, SceneObject& parent, int size);

        // Takes the first free button (null when none is left).
        GeneralButton* GetButton();
        // Queues the button for the next set.
        void AddButtonToQueue(GeneralButton& button);
        // Puts the button last (location -1) or first (any other location) in the current group.
        void AddToFirstGroup(GeneralButton& button, int location);
        // Takes the button out of the current group and frees it (named "Unused", no callbacks).
        void RemoveFromFirstGroup(GeneralButton& button);
        // Makes the queue a new group, empties the queue and gives the new group's buttons.
        std::vector<GeneralButton*> NewGroup();
        // Frees every button of the current group and drops the group.
        void ClearFirstGroup();
        // A copy of the current group (empty when there is none).
        std::vector<GeneralButton*> GetFirstGroup() const;
        // The first button of that name in the current group, or null.
        GeneralButton* FindInFirstGroup(std::string_view name) const;
        // The free buttons.
        int FreeCount() const { return int(store.size()); }

    private:
        static void Free(GeneralButton& button);
        static std::vector<GeneralButton*> Live(const std::vector<Handle<GeneralButton>>& list);

        std::vector<Handle<GeneralButton>> store;
        std::vector<Handle<GeneralButton>> newButtons;
        std::vector<std::vector<Handle<GeneralButton>>> activeButtonsGroups;
    };

    // The size of the pool.
    static constexpr int poolSize = 10;
    // Gap between stacked buttons and below the first.
    static constexpr float padding = 20.0f;
    // The size of a button of size factor 1.
    static constexpr float actionButtonWidth = 100.0f;
    static constexpr float actionButtonHeight = 100.0f;
    // Seconds of one button's grow or shrink, and of a slide to a new height.
    static constexpr float animationTime = 0.3f;
    // A free button's name.
    static constexpr const char* unusedName = "Unused";

    // The panel's height above its anchor, or above the drawer's top edge.
    float yButtonOffset = 0.0f;
    // The name of the current set.
    std::string buttonSetName = "Not set";
    // The info drawer the panel rides on, or none.
    Handle<DrawerUi> buttonDrawer;
    // The button pressed last, until its set has shrunk away.
    Handle<GeneralButton> pressedButton;

    ActionPanel() = default;
    // A copy takes the settings, not the pool or the sets.
    ActionPanel(const ActionPanel& other);

    // Starts a new set: the shown buttons shrink away and the current group is emptied.
    void NewPanel(const std::string& name);
    // Queues a button for the next set: `name` is its object's name, the symbol
    // a CardSymbol template, the clip played on a press (none: the action
    // button's sound), the symbol's colour, the button's size factor and the
    // symbol's scale.
    void AddButton(const std::string& name, const CardSymbol* symbol, Callback callback,
                   ScreenSounds::Clip audioClip = nullptr, std::optional<std::uint32_t> color = std::nullopt,
                   float size = 1.0f, float symbolScale = 1.0f);
    // Makes the queued buttons the current set and grows them in.
    void AnimateButtonEntry();
    // Put a new button first or last in the current set (shown by AnimateButtonRelocation).
    void PrependButton(const std::string& name, const CardSymbol* symbol, Callback callback,
                       ScreenSounds::Clip audioClip = nullptr,
                       std::optional<std::uint32_t> color = std::nullopt, float size = 1.0f,
                       float symbolScale = 1.0f);
    void AppendButton(const std::string& name, const CardSymbol* symbol, Callback callback,
                      ScreenSounds::Clip audioClip = nullptr,
                      std::optional<std::uint32_t> color = std::nullopt, float size = 1.0f,
                      float symbolScale = 1.0f);
    // Shrinks the first button of that name in the current set away and frees it.
    void RemoveButton(std::string_view name);
    // Slides the shown buttons of the current set to their stacked heights and grows the new ones in.
    void AnimateButtonRelocation();
    // The names of the current set's buttons, lowest first.
    std::vector<std::string> GetButtons() const;
    // The current set's buttons, lowest first.
    std::vector<GeneralButton*> GetButtonObjects() const;
    // True while a grow or shrink runs.
    bool FadeInProgress() const { return fadeInProgress; }
    // The free buttons left in the pool.
    int FreeButtons() const { return buttonStore.FreeCount(); }

    // The y of each button stacked in order: 20 for the first, then each one's
    // height and a gap above the one before.
    static std::vector<float> StackedHeights(const std::vector<GeneralButton*>& buttons);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Makes the pool when it does not exist yet.
    void EnsureStore();
    void SetUpButton(GeneralButton& button, const std::string& name, const CardSymbol* symbol,
                     Callback callback, ScreenSounds::Clip audioClip, std::optional<std::uint32_t> color,
                     float size, float symbolScale);
    Routine GrowIn(std::vector<Handle<GeneralButton>> buttons);
    Routine ShrinkAway(std::vector<Handle<GeneralButton>> buttons, float endScale);
    Routine Relocate(std::vector<Handle<GeneralButton>> buttons, std::vector<float> heights);
    // Scales every button from `from` to `to` together over the animation time.
    static Routine Scale(std::vector<Handle<GeneralButton>> buttons, float from, float to);
    // Waits for the running animation, then claims the turn; the turn is given
    // back however the claiming routine ends.
    struct Turn;

    ButtonStore buttonStore;
    bool storeMade = false;
    bool fadeInProgress = false;
};

}  // namespace gs
