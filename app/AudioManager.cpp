/*
 * Routes the game's sound requests to audio sources through one shared manager. Awake makes the
 * waking manager the service, takes over its predecessor's repeated effects, publishes the clips
 * and installs the callbacks other parts play through. Interface sounds then pass through
 * PlayUiSound, which checks the interface source. Effects go to a source the caller names: once,
 * looped, or repeated by a coroutine that the manager runs and keeps under a key. Calls that need
 * a manager return without effect until one has woken.
 */
#include "app/AudioManager.h"

#include <utility>

#include "app/BoardSoundHooks.h"
#include "app/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "ui/ScreenSounds.h"
#include "widgets/UiSounds.h"

namespace gs {

AudioManager* AudioManager::instance = nullptr;
// Not cleared when the manager goes: it shares ownership of its clips until the next Awake or
// SetClips assigns another set.
AudioManager::AudioClips AudioManager::clips;

AudioManager::AudioClips AudioManager::AudioClips::FromLibrary(const SoundLibrary& library) {
    AudioClips set;
    const std::pair<std::string_view, Clip AudioClips::*> fields[] = {
        {"uiClick", &AudioClips::uiClick},
        {"uiBack", &AudioClips::uiBack},
        {"uiSwitch", &AudioClips::uiSwitch},
        {"uiExpand", &AudioClips::uiExpand},
        {"uiSwoosh", &AudioClips::uiSwoosh},
        {"uiInstructionTake", &AudioClips::uiInstructionTake},
        {"uiInstructionPlace", &AudioClips::uiInstructionPlace},
        {"uiActionButton", &AudioClips::uiActionButton},
        {"uiOpenMenu", &AudioClips::uiOpenMenu},
        {"uiStar", &AudioClips::uiStar},
        {"uiYes", &AudioClips::uiYes},
        {"uiNo", &AudioClips::uiNo},
        {"uiWeaponSelectHover", &AudioClips::uiWeaponSelectHover},
        {"uiWeaponSelectConfirm", &AudioClips::uiWeaponSelectConfirm},
        {"uiFinish", &AudioClips::uiFinish},
        {"uiFinishLast", &AudioClips::uiFinishLast},
        {"uiSymbolPush", &AudioClips::uiSymbolPush},
        {"uiSymbolPop", &AudioClips::uiSymbolPop},
        {"uiClockTick", &AudioClips::uiClockTick},
        {"fxPawnMovement", &AudioClips::fxPawnMovement},
        {"fxTeleport", &AudioClips::fxTeleport},
        {"fxDesintegrate", &AudioClips::fxDesintegrate},
        {"fxExplosion", &AudioClips::fxExplosion},
        {"fxLaser", &AudioClips::fxLaser},
        {"fxBeam", &AudioClips::fxBeam},
        {"fxSparks", &AudioClips::fxSparks},
        {"fxBoxHit1", &AudioClips::fxBoxHit1},
        {"fxBoxHit2", &AudioClips::fxBoxHit2},
        {"fxMetalHit1", &AudioClips::fxMetalHit1},
        {"fxMetalHit2", &AudioClips::fxMetalHit2},
        {"fxGlassBreaks", &AudioClips::fxGlassBreaks},
        {"fxCheckpoint", &AudioClips::fxCheckpoint},
        {"fxWorkshop", &AudioClips::fxWorkshop},
        {"fxAntennaRay", &AudioClips::fxAntennaRay},
        {"fxAntennaTurn", &AudioClips::fxAntennaTurn},
        {"fxPusher", &AudioClips::fxPusher},
    };
    // Compares counts only: a clip name added to the library without a row here stops the build,
    // while a misspelt name gets through and shows up as the warning below.
    static_assert(std::size(fields) == SoundLibrary::clipNames.size());
    for (const auto& [name, field] : fields) {
        set.*field = library.Get(name);
        if (!(set.*field)) Log::Warning("AudioManager: the sound library has no clip " + std::string(name));
    }
    return set;
}

AudioManager::~AudioManager() {
    // An earlier manager may be destroyed after a later one took over; the test keeps it from
    // clearing the newer one. OnDestroy does the same, and whichever runs second finds nothing to
    // clear.
    if (instance == this) instance = nullptr;
}

void AudioManager::Awake() {
    // A later manager (one in a scene loaded afterwards) takes over the service;
    // the earlier one stays where it is.
    Runtime().KeepAcrossLoads(Object());
    // Effects started through the previous manager keep running on it, but are
    // stopped through this one from now on, so none is left without a way to stop it.
    if (instance && instance != this) {
        // Has to come before instance is reassigned below, since the previous manager's map is
        // reached through it.
        for (auto& [key, routine] : instance->repeatedEffects)
            repeatedEffects.try_emplace(key, std::move(routine));
        instance->repeatedEffects.clear();
    }
    instance = this;
    clips = audioClips;
    // The board view, the widgets and the screen's blocks play their sounds through this service from now on.
    BoardSoundHooks::Install();
    // The functions go in by position, which is not the order of the AudioClips members. All five
    // have the same signature, so a swap would compile and play the wrong sound.
    UiSounds::Install({&AudioManager::PlayUiClick, &AudioManager::PlayUiBack, &AudioManager::PlayUiSwoosh,
                       &AudioManager::PlayUiOpenMenu, &AudioManager::PlayUiSwitch});
    ScreenSounds::Install({[](ScreenSounds::Sound sound, float volume) {
                               using Sound = ScreenSounds::Sound;
                               // The clip is read from the static set at the time of the call, so
                               // a later SetClips takes effect without installing again. A value
                               // without a case plays nothing.
                               switch (sound) {
                                   case Sound::ACTION_BUTTON:
                                       return PlayUiSound(clips.uiActionButton, volume);
                                   case Sound::CLOCK_TICK:
                                       return PlayUiSound(clips.uiClockTick, volume);
                                   case Sound::INSTRUCTION_TAKE:
                                       return PlayUiSound(clips.uiInstructionTake, volume);
                                   case Sound::INSTRUCTION_PLACE:
                                       return PlayUiSound(clips.uiInstructionPlace, volume);
                                   case Sound::SYMBOL_PUSH:
                                       return PlayUiSound(clips.uiSymbolPush, volume);
                                   case Sound::SYMBOL_POP:
                                       return PlayUiSound(clips.uiSymbolPop, volume);
                                   case Sound::UI_EXPAND:
                                       return PlayUiSound(clips.uiExpand, volume);
                                   case Sound::UI_YES:
                                       return PlayUiSound(clips.uiYes, volume);
                                   case Sound::UI_NO:
                                       return PlayUiSound(clips.uiNo, volume);
                                   case Sound::UI_FINISH:
                                       return PlayUiSound(clips.uiFinish, volume);
                                   case Sound::UI_FINISH_LAST:
                                       return PlayUiSound(clips.uiFinishLast, volume);
                                   case Sound::UI_STAR:
                                       return PlayUiSound(clips.uiStar, volume);
                                   case Sound::WEAPON_SELECT_HOVER:
                                       return PlayUiSound(clips.uiWeaponSelectHover, volume);
                                   case Sound::WEAPON_SELECT_CONFIRM:
                                       return PlayUiSound(clips.uiWeaponSelectConfirm, volume);
                               }
                           },
                           &AudioManager::PlayUiSound});
}

// Writes both copies because both are read: PlayUiClick and its siblings use the instance's set,
// the ScreenSounds callback the static one. With no manager the call is dropped.
void AudioManager::SetClips(const AudioClips& set) {
    if (!instance) return;
    instance->audioClips = set;
    clips = set;
}

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---- Interface sounds ---------------------------------------------------------

void AudioManager::PlayUiSound(const Clip& clip, float volumeScale) {
    if (!instance) return;
    AudioSourceComponent* source = instance->uiAudioSource.Get();
    // This test is what the sound switch acts on: SetActiveSound disables the component, and from
    // then on requests end here. An inactive scene object has the same effect.
    if (!source || !source->IsActiveAndEnabled()) return;
    source->Source().PlayOneShot(clip, volumeScale);
}

// The null test is needed besides the one in PlayUiSound, because the argument reads
// instance->audioClips before that function is entered. The same holds for the functions below.
void AudioManager::PlayUiClick() {
    if (instance) PlayUiSound(instance->audioClips.uiClick, 1.0f);
}

void AudioManager::PlayUiBack() {
    if (instance) PlayUiSound(instance->audioClips.uiBack, 1.0f);
}

void AudioManager::PlayUiExpand() {
    if (instance) PlayUiSound(instance->audioClips.uiExpand, 1.0f);
}

void AudioManager::PlayUiSwitch() {
    if (instance) PlayUiSound(instance->audioClips.uiSwitch, 1.0f);
}

void AudioManager::PlayUiSwoosh() {
    if (instance) PlayUiSound(instance->audioClips.uiSwoosh, 1.0f);
}

void AudioManager::PlayUiInstructionTake() {
    if (instance) PlayUiSound(instance->audioClips.uiInstructionTake, 1.0f);
}

void AudioManager::PlayUiInstructionPlace() {
    if (instance) PlayUiSound(instance->audioClips.uiInstructionPlace, 1.0f);
}

void AudioManager::PlayUiAction() {
    if (instance) PlayUiSound(instance->audioClips.uiActionButton, 1.0f);
}

void AudioManager::PlayUiOpenMenu() {
    if (instance) PlayUiSound(instance->audioClips.uiOpenMenu, 1.0f);
}

void AudioManager::PlayUiStar() {
    if (instance) PlayUiSound(instance->audioClips.uiStar, 1.0f);
}

void AudioManager::PlayUiYes() {
    if (instance) PlayUiSound(instance->audioClips.uiYes, 1.0f);
}

void AudioManager::PlayUiNo() {
    if (instance) PlayUiSound(instance->audioClips.uiNo, 1.0f);
}

// ---- Effects ------------------------------------------------------------------

void AudioManager::PlayOneShot(const Handle<AudioSourceComponent>& source, const Clip& clip,
                               float volumeScale) {
    if (AudioSourceComponent* target = source.Get()) target->Source().PlayOneShot(clip, volumeScale);
}

// Loop flag and clip are set before the start so that playback begins with them. Stop and
// PlayOneShot in this class do not switch the loop flag off again.
void AudioManager::Play(const Handle<AudioSourceComponent>& source, const Clip& clip) {
    AudioSourceComponent* target = source.Get();
    if (!target) return;
    target->Source().SetLoop(true);
    target->Source().SetClip(clip);
    target->Source().Play();
}

// Does not end a repeated effect on this source: its coroutine goes on and plays again after its
// pause. Stop(key) ends that.
void AudioManager::Stop(const Handle<AudioSourceComponent>& source) {
    if (AudioSourceComponent* target = source.Get()) target->Source().Stop();
}

void AudioManager::PlayRepeatadly(const Handle<AudioSourceComponent>& source, const Clip& clip,
                                  const std::string& key, float pauseTime, float volumeScale) {
    if (!instance) return;
    // The key alone decides. While "beam" is taken, a second call with "beam" changes nothing,
    // even with another source, clip or pause.
    if (instance->repeatedEffects.contains(key)) {
        Log::Warning("AudioManager is allready playing key = " + key);
        return;
    }
    // The routine runs on the manager, not on the caller's object, so it can outlast the caller's
    // scene.
    RoutineHandle routine = instance->StartRoutine(Repeat(source, clip, pauseTime, volumeScale));
    // A manager that cannot run routines (its object inactive) keeps no key it would never free.
    if (routine.IsRunning()) instance->repeatedEffects.emplace(key, std::move(routine));
}

// Also reaches effects started through an earlier manager, whose handles Awake moved into this
// map. Erasing the entry frees the key for PlayRepeatadly.
void AudioManager::Stop(std::string_view key) {
    if (!instance) return;
    auto it = instance->repeatedEffects.find(key);
    if (it == instance->repeatedEffects.end()) return;
    it->second.Stop();
    instance->repeatedEffects.erase(it);
}

// Takes the handle and the clip by value, since the coroutine goes on after PlayRepeatadly has
// returned and references to the caller's arguments could dangle. Its share in the clip keeps the
// clip alive meanwhile.
Routine AudioManager::Repeat(Handle<AudioSourceComponent> source, Clip clip, float pauseTime,
                             float volumeScale) {
    // A pause that is no number would wait for ever; it repeats every frame instead.
    if (!(pauseTime >= 0.0f)) pauseTime = 0.0f;
    while (true) {
        // Looked up again on every pass, because the source may have been destroyed during the
        // wait; the raw pointer must not be carried across co_await.
        AudioSourceComponent* target = source.Get();
        if (!target || !clip) {
            // The key stays taken until its owner stops it, as with a running effect.
            Log::Warning("AudioManager: trying to play with empty source");
            co_return;
        }
        target->Source().PlayOneShot(clip, volumeScale);
        // The wait starts with the play, not at its end: a 3-second clip with a pause of 2 starts
        // again after about 2 seconds, while the first is still sounding.
        co_await WaitSeconds(pauseTime);
    }
}

// ---- Music and volumes ----------------------------------------------------------

void AudioManager::SetActiveMusic(bool active) {
    if (!instance) return;
    // The switch has to be set first, as PlayMusic tests it. With active false the same test makes
    // PlayMusic return at once, so one call serves both cases.
    if (AudioSourceComponent* music = instance->musicAudioSource.Get()) music->SetEnabled(active);
    PlayMusic();
}

void AudioManager::PlayMusic() {
    if (!instance) return;
    AudioSourceComponent* music = instance->musicAudioSource.Get();
    if (!music || !music->IsActiveAndEnabled() || music->Source().IsPlaying()) return;
    music->Source().Play();
}

void AudioManager::SetActiveSound(bool active) {
    if (!instance) return;
    if (AudioSourceComponent* ui = instance->uiAudioSource.Get()) ui->SetEnabled(active);
}

void AudioManager::SetMusicVolume(float volume) {
    if (instance) instance->SetVolume(SoundLibrary::musicVolume, volume);
}

void AudioManager::SetSoundVolume(float volume) {
    if (instance) instance->SetVolume(SoundLibrary::soundVolume, volume);
}

void AudioManager::SetVolume(std::string_view parameter, float volume) {
    // A null mixer and a parameter the mixer refuses end in the same warning; the || keeps
    // SetFloat from being called through a null pointer.
    if (!audioMixer || !audioMixer->SetFloat(parameter, AudioMixer::GainToDecibels(volume)))
        Log::Warning("AudioManager: the mixer exposes no " + std::string(parameter));
}

}  // namespace gs
