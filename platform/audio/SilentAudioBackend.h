#pragma once

#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace gs {

// The output used when there is no audio device (headless runs, CI): it plays
// nothing but keeps every voice's state as a real output would. A voice ends
// once its clip's duration has passed in real time on the current Clock, so
// tests stepping a ManualClock see one-shots end and loops keep going.
class SilentAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    VoiceId Start(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void SetGain(VoiceId voice, float gain) override;

    // The gains of the voices still sounding, oldest first; lets tests see the mix.
    std::vector<float> ActiveGains() const;

private:
    struct Voice {
        double start;
        double duration;
        bool loop;
        float gain;
    };

    // Forgets voices whose time is up.
    void Prune();

    std::map<VoiceId, Voice> voices;
    VoiceId next = 1;
};

}  // namespace gs
