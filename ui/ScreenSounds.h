#pragma once

#include <functional>
#include <memory>

namespace gs {

class AudioClip;

// The sounds of the in-game screen's blocks and windows: the action buttons'
// press, the countdown clock's tick, the cards taken and placed, the badges'
// tokens, the choice overlays' hover and confirm, the workshop window's expand,
// yes and no, the end screens' finish and star sounds, or a clip a caller
// chose. The sound service lives
// above the interface and installs the callbacks through which they play when
// it starts; with a callback missing, that sound is silent. Main thread only.
class ScreenSounds {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    // The service's own clips that the blocks play.
    enum class Sound {
        // The press of an action button (the service's uiActionButton).
        ACTION_BUTTON,
        // A tick of the countdown clock in its last seconds (uiClockTick).
        CLOCK_TICK,
        // A card picked up and a card put down (uiInstructionTake, uiInstructionPlace).
        INSTRUCTION_TAKE,
        INSTRUCTION_PLACE,
        // A token flying out of a robot's badge and vanishing (uiSymbolPush, uiSymbolPop).
        SYMBOL_PUSH,
        SYMBOL_POP,
        // A box opening, a confirmation and a refusal (uiExpand, uiYes, uiNo).
        UI_EXPAND,
        UI_YES,
        UI_NO,
        // A placing shown on the end screen, and the race's last place (uiFinish, uiFinishLast).
        UI_FINISH,
        UI_FINISH_LAST,
        // A star lit on the puzzle end screen (uiStar).
        UI_STAR,
        // The highlight of a weapon row moves to another weapon, and a weapon is
        // chosen (uiWeaponSelectHover, uiWeaponSelectConfirm); also a respawn pose chosen.
        WEAPON_SELECT_HOVER,
        WEAPON_SELECT_CONFIRM,
    };

    struct Hooks {
        // Plays one of the service's clips once on its interface source.
        std::function<void(Sound sound, float volume)> play;
        // Plays a caller's clip once on the interface source.
        std::function<void(const Clip& clip, float volume)> playClip;
    };

    // Replaces the installed callbacks.
    static void Install(Hooks hooks);
    // Removes every callback.
    static void Uninstall();

    // Passes the request to the installed callback, if any.
    static void Play(Sound sound, float volume = 1.0f);
    // Plays `clip` when there is one, else the service's `fallback`.
    static void PlayClip(const Clip& clip, Sound fallback, float volume = 1.0f);

private:
    static Hooks& Installed();
};

}  // namespace gs
