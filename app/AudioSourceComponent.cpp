/*
 * Keeps the wrapped source's enabled flag in step with the component: construction leaves it off,
 * OnEnable switches it on and OnDisable off.
 */
#include "app/AudioSourceComponent.h"

#include "platform/audio/AudioDevice.h"

namespace gs {

AudioSourceComponent::AudioSourceComponent() : AudioSourceComponent(AudioDevice::Current()) {}

AudioSourceComponent::AudioSourceComponent(AudioDevice& device) : source(device) {
    // Silent until the component runs in an active object.
    source.SetEnabled(false);
}

// The source is built anew rather than copied, so playback under way on the original does not
// carry over; a further setting must be added here to be copied.
AudioSourceComponent::AudioSourceComponent(const AudioSourceComponent& other)
    : CopyableComponent(other), source(AudioDevice::Current()) {
    source.SetEnabled(false);
    source.SetClip(other.source.Clip());
    source.SetLoop(other.source.Loop());
    source.SetVolume(other.source.Volume());
    source.SetOutput(other.source.Output());
}

void AudioSourceComponent::OnEnable() {
    source.SetEnabled(true);
}

void AudioSourceComponent::OnDisable() {
    source.SetEnabled(false);
}

}  // namespace gs
