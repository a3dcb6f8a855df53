#pragma once

#include "platform/audio/AudioSource.h"

namespace gs {

// The source of background music: its clip loops from the moment it is played
// until it is stopped or the source is disabled, routed to the music group.
class MusicSource : public AudioSource {
public:
    // A looping source on `device` following `group` (may be nullptr).
    MusicSource(AudioDevice& device, AudioMixer::Group* group);
    // The same on the current device.
    explicit MusicSource(AudioMixer::Group* group);

    // Starts the music unless it already sounds or the source is disabled.
    void PlayIfStopped();
};

}  // namespace gs
