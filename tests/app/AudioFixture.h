#pragma once

#include <memory>
#include <string>

#include "app/AudioManager.h"
#include "app/AudioSourceComponent.h"
#include "app/SoundLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Signal.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneRuntime.h"

namespace gs::test {

// A scene runtime on a manual clock of 0.25 s frames (exact in binary, so waits
// end on the frame one expects), playing through an installed silent device
// whose mixer has the game's music and sound groups.
struct AudioFixture {
    AudioFixture() {
        SoundLibrary::SetUpMixer(device.Mixer());
        previous = AudioDevice::Install(&device);
    }
    ~AudioFixture() { AudioDevice::Install(previous); }

    // Voices sounding on the device.
    int Voices() { return int(Output().ActiveGains().size()); }
    SilentAudioBackend& Output() { return dynamic_cast<SilentAudioBackend&>(device.Backend()); }
    AudioMixer::Group* SoundGroup() { return device.Mixer().FindGroup(SoundLibrary::soundGroup); }
    AudioMixer::Group* MusicGroup() { return device.Mixer().FindGroup(SoundLibrary::musicGroup); }

    // A mono tone clip of `seconds`.
    static AudioManager::Clip Tone(const std::string& name, double seconds) {
        return std::make_shared<const AudioClip>(
            Signal::Tone(Signal::Wave::SINE, 440, seconds).Gain(0.5).ToClip(name));
    }

    // Builds in `scene` a manager object called `name` with its interface source
    // (child "ui", sound group) and music source (child "music", looping `music`,
    // music group) and `set` as its clips; it wakes when the scene is activated.
    AudioManager& AddManager(Scene& scene, const std::string& name, const AudioManager::AudioClips& set,
                             AudioManager::Clip music = Tone("music", 1.0)) {
        SceneObject& object = scene.CreateObject(name);
        auto& ui = object.AddChild("ui").AddComponent<AudioSourceComponent>();
        ui.Source().SetOutput(SoundGroup());
        auto& musicSource = object.AddChild("music").AddComponent<AudioSourceComponent>();
        musicSource.Source().SetOutput(MusicGroup());
        musicSource.Source().SetLoop(true);
        musicSource.Source().SetClip(std::move(music));
        auto& manager = object.AddComponent<AudioManager>();
        manager.audioMixer = &device.Mixer();
        manager.uiAudioSource = &ui;
        manager.musicAudioSource = &musicSource;
        manager.audioClips = set;
        return manager;
    }

    // Registers a scene `name` holding only a manager (see AddManager) and loads it.
    AudioManager& LoadManagerScene(const std::string& name, const AudioManager::AudioClips& set) {
        AudioManager* made = nullptr;
        runtime.RegisterScene(name,
                              [&, set](Scene& scene) { made = &AddManager(scene, name + "Audio", set); });
        runtime.LoadScene(name);
        return *made;
    }

    ManualClock clock{0.25};
    ScopedClock scopedClock{clock};
    AudioDevice device{AudioDevice::Output::SILENT};
    AudioDevice* previous = nullptr;
    // Declared last: its objects and their sources go before the device.
    SceneRuntime runtime;
};

// The game's clip set, synthesized once for the whole binary.
inline const AudioManager::AudioClips& GameClips() {
    static const SoundLibrary library;
    static const AudioManager::AudioClips set = AudioManager::AudioClips::FromLibrary(library);
    return set;
}

}  // namespace gs::test
