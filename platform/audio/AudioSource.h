#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace gs {

class AudioDevice;

// Something in the world that makes sound: it plays its own clip (once or in a
// loop) and any number of overlapping one-shots, at its volume times the gain
// of the mixer group it is routed to. A disabled source plays nothing and
// disabling one stops what it plays. Main thread only.
class AudioSource {
public:
    // A source on `device` (by default the current one), routed to no group.
    explicit AudioSource(AudioDevice& device);
    AudioSource();
    virtual ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The clip that Play starts.
    void SetClip(std::shared_ptr<const AudioClip> clip) { this->clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    // Whether Play repeats the clip until Stop (takes effect at the next Play).
    void SetLoop(bool loop) { this->loop = loop; }
    bool Loop() const { return loop; }
    // Volume from 0 to 1 (clamped); applies at once to what is sounding.
    void SetVolume(float volume);
    float Volume() const { return volume; }
    // The mixer group whose volume this source follows (nullptr for none).
    void SetOutput(AudioMixer::Group* group);
    AudioMixer::Group* Output() const { return output; }
    // Enables or disables the source; disabling stops everything it plays.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled; }

    // Starts the source's clip from the beginning (restarting it if it sounds);
    // nothing happens without a clip or while disabled.
    void Play();
    // Plays `clip` once over whatever sounds, at volume x `volumeScale`; nothing
    // happens for no clip or while disabled.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or a one-shot still sounds.
    bool IsPlaying() const;

private:
    friend class AudioDevice;

    struct Voice {
        AudioBackend::VoiceId id;
        float scale;
    };

    // Starts one voice of `what` at volume x `scale`; its id, or 0 when it did not start.
    AudioBackend::VoiceId StartVoice(const AudioClip& what, float scale, bool looping);
    // Forgets voices that have ended.
    void Prune();
    // Gives every sounding voice its current gain.
    void ApplyGains();
    float GainFor(const Voice& voice) const;
    // The device was destroyed first: the source goes quiet for good.
    void DeviceGone();

    AudioDevice* device;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool enabled = true;
    AudioMixer::Group* output = nullptr;
    AudioBackend::VoiceId main = 0;
    std::vector<Voice> voices;
};

}  // namespace gs
