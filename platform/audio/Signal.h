#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace gs {

// A mono sound under construction: float samples at one sample rate, made by
// the generators (tones, sweeps, noise) and shaped in place by chained
// transforms (envelopes, filters, gain, mixing), then frozen into an AudioClip.
// Every generator is deterministic: noise takes a seed, so a clip sounds the
// same on every start.
//
//   AudioClip click = Signal::Tone(Signal::Wave::SINE, 1800, 0.04)
//                         .Adsr(0.002, 0.01, 0.3, 0.02).Gain(0.5).ToClip("click");
class Signal {
public:
    enum class Wave { SINE, SQUARE, TRIANGLE, SAW };
    enum class Filter { LOW_PASS, HIGH_PASS, BAND_PASS };

    static constexpr int defaultRate = 44100;

    // `frames` samples of silence at `rate`.
    explicit Signal(int rate = defaultRate, size_t frames = 0);

    // Silence lasting `seconds`.
    static Signal Silence(double seconds, int rate = defaultRate);
    // A steady tone at `frequency` Hz (band-limited edges for square and saw).
    static Signal Tone(Wave wave, double frequency, double seconds, int rate = defaultRate);
    // A tone gliding from `from` to `to` Hz over its length, evenly in pitch
    // (linearly when either end is not above 0).
    static Signal Sweep(Wave wave, double from, double to, double seconds, int rate = defaultRate);
    // A sine at `carrier` Hz whose phase is modulated by a sine at `carrier` x `ratio`
    // with modulation index `index` (bells, metallic timbres).
    static Signal Fm(double carrier, double ratio, double index, double seconds, int rate = defaultRate);
    // White noise in [-1, 1] from a seeded generator.
    static Signal Noise(double seconds, uint32_t seed, int rate = defaultRate);

    // Envelope: rise linearly over `attack`, fall to `sustain` (0..1) over `decay`,
    // hold, and fall linearly to silence over the last `release` seconds; phases
    // too long for the signal are shortened in proportion. The last sample is 0.
    Signal& Adsr(double attack, double decay, double sustain, double release);
    // Envelope: exponential fall with time constant `tau` seconds, scaled so it
    // starts at 1 and reaches exactly 0 at the last sample.
    Signal& Decay(double tau);
    // Linear fade from silence over the first `seconds`.
    Signal& FadeIn(double seconds);
    // Linear fade to silence over the last `seconds`.
    Signal& FadeOut(double seconds);
    // Amplitude modulation by a sine at `frequency` Hz; `depth` 0..1.
    Signal& Tremolo(double frequency, double depth);

    // Two-pole filter whose cutoff (or centre) glides from `from` to `to` Hz over the signal.
    Signal& Filtered(Filter kind, double from, double to, double q = 0.7071);
    // The same filters at a fixed cutoff or centre.
    Signal& LowPass(double cutoff, double q = 0.7071) {
        return Filtered(Filter::LOW_PASS, cutoff, cutoff, q);
    }
    Signal& HighPass(double cutoff, double q = 0.7071) {
        return Filtered(Filter::HIGH_PASS, cutoff, cutoff, q);
    }
    Signal& BandPass(double centre, double q = 1.0) { return Filtered(Filter::BAND_PASS, centre, centre, q); }

    // Multiplies every sample by `factor`.
    Signal& Gain(double factor);
    // Scales so the largest absolute sample is `peak` (a silent signal stays silent).
    Signal& Normalize(double peak);
    // Gentle saturation: tanh(drive x s) / tanh(drive), which keeps [-1, 1].
    Signal& Saturate(double drive);
    // Adds `other` x `gain` starting `at` seconds in, growing the signal to fit.
    Signal& Mix(const Signal& other, double gain = 1.0, double at = 0.0);
    // Adds `other` x `gain` at `at` seconds, wrapping what runs past the end to the
    // start (for seamless loops); the length stays.
    Signal& MixLooped(const Signal& other, double gain = 1.0, double at = 0.0);
    // Puts `other` after the end.
    Signal& Append(const Signal& other);
    // Multiplies sample by sample with `other` (missing samples count as 0).
    Signal& Multiply(const Signal& other);
    // Adds `repeats` echoes `delay` seconds apart, each `feedback` times the one
    // before; the signal grows to hold them, or with `wrap` keeps its length and
    // the echoes past the end come round to the start.
    Signal& Echo(double delay, double feedback, int repeats, bool wrap);

    // Samples per second.
    int Rate() const { return rate; }
    // Number of samples.
    size_t FrameCount() const { return samples.size(); }
    // Length in seconds.
    double Duration() const { return double(samples.size()) / rate; }
    // The samples, for generators of one's own.
    std::vector<float>& Samples() { return samples; }
    const std::vector<float>& Samples() const { return samples; }
    // Largest absolute sample value.
    float Peak() const;

    // A mono clip of the signal, clamped to [-1, 1].
    AudioClip ToClip(std::string name) const;
    // A stereo clip from two signals (the shorter padded with silence); both at left's rate.
    static AudioClip ToStereoClip(std::string name, const Signal& left, const Signal& right);

private:
    int rate;
    std::vector<float> samples;
};

}  // namespace gs
