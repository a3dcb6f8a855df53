#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace gs {

// The sound card output, on SDL_mixer: each voice plays on a mixer channel,
// channels are added as more voices sound at once (up to 256). Clips are
// converted once to the device format (16-bit stereo at 44100 Hz; SDL adapts
// that to the hardware) and the converted copy is kept with the clip. A stopped
// voice fades out over a few milliseconds so that it does not click. Only one
// output can be open at a time.
class SdlAudioBackend : public AudioBackend {
public:
    // The device's sample rate.
    static constexpr int outputRate = 44100;

    // Opens the default audio device; nullptr with `error` set when that fails.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "SDL_mixer"; }
    bool IsSilent() const override { return false; }
    VoiceId Start(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void SetGain(VoiceId voice, float gain) override;

    // The clip as interleaved 16-bit stereo at outputRate (linear resampling).
    static std::vector<int16_t> Convert(const AudioClip& clip);

private:
    SdlAudioBackend() = default;

    // What a channel is playing; holds the converted samples while they sound.
    struct Slot {
        VoiceId voice = 0;
        std::shared_ptr<AudioClip::DeviceData> data;
    };

    // The channel playing `voice`, or -1.
    int ChannelOf(VoiceId voice) const;
    // A channel with nothing playing, adding channels when all are busy; -1 when none is left.
    int FreeChannel();

    std::vector<Slot> slots;
    VoiceId next = 1;
};

}  // namespace gs
