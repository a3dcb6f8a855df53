/*
 * Keeps a table of voices with their start times and works out from the clock, on each query,
 * whether one still sounds. Expired voices stay in the table until the next Start removes them, so
 * the queries check the time themselves.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <iterator>

#include "platform/core/Clock.h"

namespace gs {

AudioBackend::VoiceId SilentAudioBackend::Start(const AudioClip& clip, float gain, bool loop) {
    Prune();
    if (clip.FrameCount() == 0) return 0;
    // Ids count up from 1, leaving 0 to mean that nothing was started, and the map's key order is
    // the order of starting.
    VoiceId id = next++;
    voices[id] = Voice{Clock::Current().RealTime(), clip.Duration(), loop, gain};
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices.erase(voice);
}

bool SilentAudioBackend::IsActive(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    const Voice& v = it->second;
    return v.loop || Clock::Current().RealTime() - v.start < v.duration;
}

void SilentAudioBackend::SetGain(VoiceId voice, float gain) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.gain = gain;
}

std::vector<float> SilentAudioBackend::ActiveGains() const {
    std::vector<float> gains;
    for (const auto& [id, voice] : voices)
        if (IsActive(id)) gains.push_back(voice.gain);
    return gains;
}

void SilentAudioBackend::Prune() {
    for (auto it = voices.begin(); it != voices.end();)
        it = IsActive(it->first) ? std::next(it) : voices.erase(it);
}

}  // namespace gs
