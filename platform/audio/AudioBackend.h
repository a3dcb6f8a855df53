#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace gs {

// The output under an AudioDevice: starts, stops and watches voices (one clip
// playing once or in a loop at a linear gain). Implemented by the sound card
// output and by the silent output used without an audio device.
class AudioBackend {
public:
    // Identifies one started voice; 0 is no voice.
    using VoiceId = uint64_t;

    virtual ~AudioBackend() = default;

    // Short name of the output for log lines.
    virtual const char* Name() const = 0;
    // True when nothing is heard (the silent output).
    virtual bool IsSilent() const = 0;
    // Starts `clip` at `gain` (0 is silent, 1 as recorded); returns 0 when it cannot.
    virtual VoiceId Start(const AudioClip& clip, float gain, bool loop) = 0;
    // Stops a voice; unknown or ended voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    // True while a voice is still sounding (a loop until it is stopped).
    virtual bool IsActive(VoiceId voice) const = 0;
    // Changes the gain of a sounding voice.
    virtual void SetGain(VoiceId voice, float gain) = 0;
};

}  // namespace gs
