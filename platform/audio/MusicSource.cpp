/*
 * Sets up a source that loops and follows a group; PlayIfStopped checks IsPlaying first because
 * Play would restart the clip.
 */
#include "platform/audio/MusicSource.h"

#include "platform/audio/AudioDevice.h"

namespace gs {

MusicSource::MusicSource(AudioDevice& device, AudioMixer::Group* group) : AudioSource(device) {
    SetLoop(true);
    SetOutput(group);
}

MusicSource::MusicSource(AudioMixer::Group* group) : MusicSource(AudioDevice::Current(), group) {}

void MusicSource::PlayIfStopped() {
    if (Enabled() && !IsPlaying()) Play();
}

}  // namespace gs
