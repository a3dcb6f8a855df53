/*
 * Tracks the backend voices this source has started, each with its own scale, so that one volume
 * or group change can reach them all. The voice started by Play is also remembered in main, which
 * lets a restart replace it and leave the one-shots sounding. Ended voices may stay in the list
 * until the next start prunes them. Once the device is gone its pointer is null, and the playback
 * calls do nothing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"

namespace gs {

AudioSource::AudioSource(AudioDevice& device) : device(&device) {
    device.Attach(this);
}

AudioSource::AudioSource() : AudioSource(AudioDevice::Current()) {}

AudioSource::~AudioSource() {
    Stop();
    if (device) device->Detach(this);
}

void AudioSource::SetVolume(float volume) {
    this->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::SetOutput(AudioMixer::Group* group) {
    output = group;
    ApplyGains();
}

void AudioSource::SetEnabled(bool enabled) {
    if (!enabled) Stop();
    this->enabled = enabled;
}

void AudioSource::Play() {
    if (!enabled || !clip || !device) return;
    if (main) {
        device->Backend().Stop(main);
        voices.erase(
            std::remove_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == main; }),
            voices.end());
        // Cleared only after the erase, whose test compares against it.
        main = 0;
    }
    main = StartVoice(*clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& what, float volumeScale) {
    if (!enabled || !what || !device) return;
    // There is no upper limit here: a scale of 2 doubles the gain passed to the backend.
    if (std::isnan(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    StartVoice(*what, volumeScale, false);
}

void AudioSource::Stop() {
    if (device)
        for (const Voice& voice : voices) device->Backend().Stop(voice.id);
    voices.clear();
    main = 0;
}

bool AudioSource::IsPlaying() const {
    if (!device) return false;
    return std::any_of(voices.begin(), voices.end(),
                       [&](const Voice& v) { return device->Backend().IsActive(v.id); });
}

AudioBackend::VoiceId AudioSource::StartVoice(const AudioClip& what, float scale, bool looping) {
    Prune();
    Voice voice{0, scale};
    // The gain is worked out before the voice has an id, so the voice starts at its proper
    // loudness; one that fails to start has id 0 and is not kept.
    voice.id = device->Backend().Start(what, GainFor(voice), looping);
    if (voice.id) voices.push_back(voice);
    return voice.id;
}

void AudioSource::Prune() {
    AudioBackend& backend = device->Backend();
    voices.erase(
        std::remove_if(voices.begin(), voices.end(), [&](const Voice& v) { return !backend.IsActive(v.id); }),
        voices.end());
    if (main && std::none_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == main; }))
        main = 0;
}

void AudioSource::ApplyGains() {
    if (!device) return;
    for (const Voice& voice : voices) device->Backend().SetGain(voice.id, GainFor(voice));
}

float AudioSource::GainFor(const Voice& voice) const {
    // Volume 0.5, scale 0.5 and a group at -20 dB (gain 0.1) give 0.025.
    return volume * voice.scale * AudioMixer::GroupGain(output);
}

void AudioSource::DeviceGone() {
    voices.clear();
    main = 0;
    device = nullptr;
}

}  // namespace gs
