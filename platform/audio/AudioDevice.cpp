/*
 * Chooses the output once, at construction, and then links mixer and sources: a volume set through
 * the mixer calls onChange, which makes each attached source send its voices' gains to the backend
 * again. Sources register themselves through Attach and Detach, and the list holds plain pointers
 * that it does not own. The pointer to the current device does not own its device either.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"

namespace gs {

namespace {
AudioDevice* installed = nullptr;
}

AudioDevice::AudioDevice(Output output) {
    if (output == Output::AUTOMATIC) {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (driver && std::strcmp(driver, "dummy") == 0) {
            Log::Info("Audio: the dummy driver is asked for, sound is off");
        } else {
            std::string error;
            backend = SdlAudioBackend::Open(error);
            if (!backend) Log::Info("Audio: no audio device (" + error + "), sound is off");
        }
    }
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    mixer.onChange = [this] { RefreshGains(); };
}

AudioDevice::~AudioDevice() {
    if (installed == this) installed = nullptr;
    // Has to happen while the sources are still listed: DeviceGone clears each source's device
    // pointer, so a source that outlives the device neither stops voices nor detaches here later.
    for (AudioSource* source : sources) source->DeviceGone();
    sources.clear();
}

AudioDevice& AudioDevice::Current() {
    if (installed) return *installed;
    static AudioDevice silent(Output::SILENT);
    return silent;
}

AudioDevice* AudioDevice::Install(AudioDevice* device) {
    AudioDevice* previous = installed;
    installed = device;
    return previous;
}

void AudioDevice::Attach(AudioSource* source) {
    sources.push_back(source);
}

void AudioDevice::Detach(AudioSource* source) {
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void AudioDevice::RefreshGains() {
    for (AudioSource* source : sources) source->ApplyGains();
}

}  // namespace gs
