#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace gs {

class AudioSource;

// The sound output of the application: the backend that plays voices (the
// sound card, or the silent output when there is none), the mixer whose group
// volumes every source plays through, and the sources attached to it. One
// device is current at a time, as with Clock; without one installed, Current()
// is a silent device. Main thread only.
class AudioDevice {
public:
    enum class Output {
        // The sound card when one opens, else silent. SDL_AUDIODRIVER=dummy asks for silence.
        AUTOMATIC,
        // Always silent (tests).
        SILENT,
    };

    // Opens the output; falls back to silence (with a log line) when no device opens.
    explicit AudioDevice(Output output = Output::AUTOMATIC);
    // Stops everything; sources still attached go quiet for good.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when nothing is heard.
    bool IsSilent() const { return backend->IsSilent(); }
    // The mixer of this device's sources.
    AudioMixer& Mixer() { return mixer; }
    // The output that plays the voices.
    AudioBackend& Backend() { return *backend; }

    // The device new sources attach to by default.
    static AudioDevice& Current();
    // Makes `device` current (nullptr restores the built-in silent one); returns the previous one.
    static AudioDevice* Install(AudioDevice* device);

private:
    friend class AudioSource;

    void Attach(AudioSource* source);
    void Detach(AudioSource* source);
    // Gives every sounding voice its gain again after a mixer change.
    void RefreshGains();

    std::unique_ptr<AudioBackend> backend;
    AudioMixer mixer;
    std::vector<AudioSource*> sources;
};

}  // namespace gs
