/*
 * Turns raw samples into a clip with the invariants the other methods rely on: whole frames, one
 * or two channels, finite values in [-1, 1] and a sample rate of at least 1. FromInt16 goes
 * through the same constructor, and the measuring and converting methods then read the samples
 * without checking them again.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace gs {

namespace {
std::atomic<uint64_t> nextSerial{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name(std::move(name)),
      sampleRate(std::max(sampleRate, 1)),
      channels(channels),
      samples(std::move(samples)),
      serial(nextSerial++) {
    if (channels != 1 && channels != 2) {
        this->channels = 1;
        this->samples.clear();
    }
    // Runs once channels is known to be 1 or 2, so the modulo cannot divide by zero; 5 stereo
    // samples become 4.
    this->samples.resize(this->samples.size() - this->samples.size() % this->channels);
    for (float& s : this->samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

AudioClip AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                               std::span<const int16_t> samples) {
    std::vector<float> values(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) values[i] = samples[i] / 32768.0f;
    return AudioClip(std::move(name), sampleRate, channels, std::move(values));
}

double AudioClip::Duration() const {
    return double(FrameCount()) / sampleRate;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(samples.size());
    // FromInt16 divides by 32768 but this multiplies by 32767, so +1 still fits int16_t; -32768
    // comes back as -32767.
    for (size_t i = 0; i < samples.size(); ++i) out[i] = int16_t(std::lrint(samples[i] * 32767.0f));
    return out;
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return float(std::sqrt(sum / samples.size()));
}

}  // namespace gs
