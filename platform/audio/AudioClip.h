#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace gs {

// A sound held in memory: interleaved float samples in [-1, 1], one or two
// channels, at one sample rate. Clips are immutable once made and shared
// between the sources that play them (std::shared_ptr<const AudioClip>); the
// output device may attach its own converted copy of the samples, which lives
// as long as the clip or the last voice still playing it.
class AudioClip {
public:
    // Opaque per-device data an output attaches to a clip (its converted samples).
    struct DeviceData {
        virtual ~DeviceData() = default;
    };

    // A clip from interleaved float samples; values outside [-1, 1] are clamped,
    // a trailing partial frame is dropped, channels other than 1 or 2 give an empty clip.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // A clip from interleaved 16-bit samples.
    static AudioClip FromInt16(std::string name, int sampleRate, int channels,
                               std::span<const int16_t> samples);

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    // Sample frames (one sample per channel each).
    int64_t FrameCount() const { return channels ? int64_t(samples.size()) / channels : 0; }
    // Length in seconds.
    double Duration() const;
    // The interleaved samples.
    const std::vector<float>& Samples() const { return samples; }
    // The samples as interleaved signed 16-bit values (rounded, full scale 32767).
    std::vector<int16_t> ToInt16() const;
    // Largest absolute sample value.
    float Peak() const;
    // Root mean square of all samples.
    float Rms() const;
    // A number that no other clip of this run has, to tell clips apart.
    uint64_t Serial() const { return serial; }

    // The output's converted copy, if it made one (main thread only).
    std::shared_ptr<DeviceData> AttachedData() const { return device; }
    // Keeps the output's converted copy with the clip (main thread only).
    void Attach(std::shared_ptr<DeviceData> data) const { device = std::move(data); }

private:
    std::string name;
    int sampleRate;
    int channels;
    std::vector<float> samples;
    uint64_t serial;
    mutable std::shared_ptr<DeviceData> device;
};

}  // namespace gs
