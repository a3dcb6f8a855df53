#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/AudioSourceComponent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

namespace gs {

class SoundLibrary;

// The game's sound service. One manager sits in the boot scene and survives
// every scene load; everything else reaches it through its static operations.
// It plays the interface sounds on its own interface source (only while that
// source is enabled, which is the options' sound switch), one-shots and loops
// on the callers' own sources, effects repeated under a text key until they are
// stopped, and the background music on its music source, and it sets the music
// and sound volumes of the mixer from the options. The mixer, the two sources
// and the clips are set up by the scene that holds the manager.
//
// Every static operation acts on `instance` and does nothing while there is
// none. Repeated effects hold their source through a handle: a source destroyed
// with its scene ends its effect with a warning, never touches freed memory.
// Main thread only.
class AudioManager : public Component {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    // Every clip the game plays, in one record that the scene fills.
    struct AudioClips {
        Clip uiClick;
        Clip uiBack;
        Clip uiSwitch;
        Clip uiExpand;
        Clip uiSwoosh;
        Clip uiInstructionTake;
        Clip uiInstructionPlace;
        Clip uiActionButton;
        Clip uiOpenMenu;
        Clip uiStar;
        Clip uiYes;
        Clip uiNo;
        Clip uiWeaponSelectHover;
        Clip uiWeaponSelectConfirm;
        Clip uiFinish;
        Clip uiFinishLast;
        Clip uiSymbolPush;
        Clip uiSymbolPop;
        Clip uiClockTick;
        Clip fxPawnMovement;
        Clip fxTeleport;
        Clip fxDesintegrate;
        Clip fxExplosion;
        Clip fxLaser;
        Clip fxBeam;
        Clip fxSparks;
        Clip fxBoxHit1;
        Clip fxBoxHit2;
        Clip fxMetalHit1;
        Clip fxMetalHit2;
        Clip fxGlassBreaks;
        Clip fxCheckpoint;
        Clip fxWorkshop;
        Clip fxAntennaRay;
        Clip fxAntennaTurn;
        Clip fxPusher;

        // The record with every clip taken by its name from `library`.
        static AudioClips FromLibrary(const SoundLibrary& library);
    };

    // Scene settings.

    // The mixer whose exposed "musicVolume" and "soundVolume" (decibels) set the two volumes.
    AudioMixer* audioMixer = nullptr;
    // Source of the interface sounds; disabling it silences them.
    Handle<AudioSourceComponent> uiAudioSource;
    // Source of the background music; its clip and looping are set with the scene.
    Handle<AudioSourceComponent> musicAudioSource;
    // The clip set, published as `clips` when the manager wakes.
    AudioClips audioClips;

    // The service: the manager that woke last, or null.
    static AudioManager* instance;
    // The clip set of the service, for every part that plays a sound.
    static AudioClips clips;

    AudioManager() = default;
    ~AudioManager() override;

    // Interface sounds.

    // Plays `clip` once on the interface source at `volumeScale`, only while that source is enabled.
    static void PlayUiSound(const Clip& clip, float volumeScale);
    // Plays uiClick.
    static void PlayUiClick();
    // Plays uiBack.
    static void PlayUiBack();
    // Plays uiExpand.
    static void PlayUiExpand();
    // Plays uiSwitch.
    static void PlayUiSwitch();
    // Plays uiSwoosh.
    static void PlayUiSwoosh();
    // Plays uiInstructionTake.
    static void PlayUiInstructionTake();
    // Plays uiInstructionPlace.
    static void PlayUiInstructionPlace();
    // Plays uiActionButton.
    static void PlayUiAction();
    // Plays uiOpenMenu.
    static void PlayUiOpenMenu();
    // Plays uiStar.
    static void PlayUiStar();
    // Plays uiYes.
    static void PlayUiYes();
    // Plays uiNo.
    static void PlayUiNo();

    // Effects on the callers' sources.

    // Plays `clip` once on `source` at `volumeScale`, whatever the sound switch says.
    static void PlayOneShot(const Handle<AudioSourceComponent>& source, const Clip& clip,
                            float volumeScale = 1.0f);
    // Makes `source` loop `clip` and starts it.
    static void Play(const Handle<AudioSourceComponent>& source, const Clip& clip);
    // Stops everything `source` plays.
    static void Stop(const Handle<AudioSourceComponent>& source);
    // Plays `clip` on `source` again and again, `pauseTime` game seconds apart,
    // until Stop(key); a key already in use is refused with a warning.
    static void PlayRepeatadly(const Handle<AudioSourceComponent>& source, const Clip& clip,
                               const std::string& key, float pauseTime, float volumeScale = 1.0f);
    // Stops and forgets the repeated effect under `key`; an unknown key does nothing.
    static void Stop(std::string_view key);

    // Replaces the clip set of the service (a set that became ready after the
    // service woke) and publishes it as `clips`.
    static void SetClips(const AudioClips& set);

    // Music and volumes.

    // Enables or disables the music source, then PlayMusic.
    static void SetActiveMusic(bool active);
    // Starts the music when its source is enabled and the music is not already playing.
    static void PlayMusic();
    // Enables or disables the interface source (the sound switch).
    static void SetActiveSound(bool active);
    // Sets "musicVolume" from a linear volume (1 is 0 dB, 0 is -80 dB).
    static void SetMusicVolume(float volume);
    // Sets "soundVolume" from a linear volume (1 is 0 dB, 0 is -80 dB).
    static void SetSoundVolume(float volume);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The repeat routine of one repeated effect.
    static Routine Repeat(Handle<AudioSourceComponent> source, Clip clip, float pauseTime, float volumeScale);
    // Sets an exposed volume of the mixer from a linear volume.
    void SetVolume(std::string_view parameter, float volume);

    // The repeat routines, by their keys.
    std::map<std::string, RoutineHandle, std::less<>> repeatedEffects;
};

}  // namespace gs
