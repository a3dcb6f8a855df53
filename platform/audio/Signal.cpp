/*
 * Builds mono sounds sample by sample and turns them into clips. A static generator sizes a buffer
 * from seconds and rate and fills it; each transform then rewrites that buffer in place and
 * returns the same object, so calls chain and their order matters: a gain before saturation
 * changes the tone, one after it only the level. Tones and sweeps share one oscillator that takes
 * the frequency as a function of the sample index. Intermediate samples may leave [-1, 1], since
 * nothing is limited between steps. Mixing, appending and multiplying pair samples by index
 * without resampling, so the signals need equal rates.
 */
#include "platform/audio/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gs {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

// Rounds to the nearest frame, so 0.04 s at 44100 Hz gives 1764. The negated comparison sends NaN
// to 0 along with zero and negative lengths.
size_t FramesFor(double seconds, int rate) {
    if (!(seconds > 0.0)) return 0;
    return size_t(std::llround(seconds * rate));
}

// Smooths the jump of a square or saw edge over one sample (polynomial band-limited step).
double PolyBlep(double phase, double step) {
    // Just after the edge t runs from 0 to 1 and the result, -(1 - t)^2, climbs from -1 to 0.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    // Just before the edge t runs from -1 to 0 and the result, (1 + t)^2, climbs from 0 to 1.
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One sample of `wave` at `phase` (0..1) advancing `step` cycles per sample.
double WaveAt(Signal::Wave wave, double phase, double step) {
    switch (wave) {
        case Signal::Wave::SINE:
            return std::sin(twoPi * phase);
        case Signal::Wave::TRIANGLE:
            // Starts at -1, peaks at 1 at phase 0.5 and is back at -1 at phase 1, so the cycles
            // join without a jump.
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Signal::Wave::SAW:
            // The saw drops from 1 to -1 at the wrap. Subtracting the correction brings both sides
            // to 0 there: 1 - 1 before it and -1 + 1 after it.
            return 2.0 * phase - 1.0 - PolyBlep(phase, step);
        case Signal::Wave::SQUARE: {
            // The square rises at phase 0 and falls at 0.5. Shifting the phase by half a cycle
            // puts the falling edge where PolyBlep expects one, and the opposite sign matches its
            // direction.
            double value = phase < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(phase, step);
            value -= PolyBlep(std::fmod(phase + 0.5, 1.0), step);
            return value;
        }
    }
    return 0.0;
}

// A tone whose frequency at sample i is frequency(i).
template <typename Frequency>
Signal Oscillate(Signal::Wave wave, double seconds, int rate, Frequency frequency) {
    Signal out(rate, FramesFor(seconds, rate));
    std::vector<float>& s = out.Samples();
    // The phase is accumulated rather than computed from i, so a changing frequency bends the wave
    // without making it jump.
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Half a cycle per sample is the highest frequency the rate can carry; negative
        // frequencies become 0.
        double step = std::clamp(frequency(i) / rate, 0.0, 0.5);
        s[i] = float(WaveAt(wave, phase, std::max(step, 1e-9)));
        phase += step;
        // Keeps the phase in [0, 1), the range WaveAt and PolyBlep rely on.
        phase -= std::floor(phase);
    }
    return out;
}

}  // namespace

// A rate of at least 1 lets the methods divide by it freely.
Signal::Signal(int rate, size_t frames) : rate(std::max(rate, 1)), samples(frames, 0.0f) {}

Signal Signal::Silence(double seconds, int rate) {
    return Signal(rate, FramesFor(seconds, rate));
}

Signal Signal::Tone(Wave wave, double frequency, double seconds, int rate) {
    return Oscillate(wave, seconds, rate, [&](size_t) { return frequency; });
}

Signal Signal::Sweep(Wave wave, double from, double to, double seconds, int rate) {
    // The index of the last sample, so that this sample gets exactly `to`; at least 1 so that very
    // short signals do not divide by zero.
    const double frames = std::max<double>(1.0, double(FramesFor(seconds, rate)) - 1.0);
    if (from > 0.0 && to > 0.0) {
        // Equal steps in time give equal frequency ratios: from 440 to 880 Hz the midpoint is 440
        // x sqrt(2), about 622 Hz, not 660. The logarithm needs both ends above 0.
        const double ratio = std::log(to / from);
        return Oscillate(wave, seconds, rate,
                         [&](size_t i) { return from * std::exp(ratio * double(i) / frames); });
    }
    return Oscillate(wave, seconds, rate, [&](size_t i) { return from + (to - from) * double(i) / frames; });
}

Signal Signal::Fm(double carrier, double ratio, double index, double seconds, int rate) {
    Signal out(rate, FramesFor(seconds, rate));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double t = double(i) / rate;
        double modulator = std::sin(twoPi * carrier * ratio * t);
        // The index is the largest phase shift in radians; at 0 a plain sine remains.
        out.samples[i] = float(std::sin(twoPi * carrier * t + index * modulator));
    }
    return out;
}

Signal Signal::Noise(double seconds, uint32_t seed, int rate) {
    Signal out(rate, FramesFor(seconds, rate));
    // A zero state would stay zero through every shift and xor, so seed 0 gets a fixed
    // replacement.
    uint32_t state = seed ? seed : 0x9e3779b9u;
    for (float& s : out.samples) {
        // xorshift32: cheap, and the same sequence on every platform.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = float(double(state) / 2147483648.0 - 1.0);
    }
    return out;
}

Signal& Signal::Adsr(double attack, double decay, double sustain, double release) {
    const size_t n = samples.size();
    if (n == 0) return *this;
    attack = std::max(attack, 0.0);
    decay = std::max(decay, 0.0);
    release = std::max(release, 0.0);
    sustain = std::clamp(sustain, 0.0, 1.0);
    const double total = attack + decay + release;
    // Measured to the last sample rather than past it, so the release ends on that sample.
    const double duration = double(n - 1) / rate;
    // With 0.2 s attack, 0.2 s decay and 0.4 s release on a 0.4 s signal, the factor is 0.5 and
    // the phases become 0.1, 0.1 and 0.2 s.
    if (total > duration && total > 0.0) {
        double shrink = duration / total;
        attack *= shrink;
        decay *= shrink;
        release *= shrink;
    }
    const double releaseStart = duration - release;
    // Level of the attack, decay and sustain phases at time t.
    auto shape = [&](double t) {
        if (t < attack) return t / attack;
        // Reached only when decay is above 0, since t is already at or past the attack; the same
        // holds for the division by attack above.
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        return sustain;
    };
    // The release falls from the level the envelope has at that moment, so there is no step where
    // it begins.
    const double releaseLevel = shape(releaseStart);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double level = t < releaseStart ? shape(t)
                       : release > 0.0  ? releaseLevel * (1.0 - (t - releaseStart) / release)
                                        : 0.0;
        samples[i] *= float(std::clamp(level, 0.0, 1.0));
    }
    // Rounding can leave a tiny remainder, and a single-sample signal may not fall at all, so the
    // end is set to 0 outright.
    samples[n - 1] = 0.0f;
    return *this;
}

Signal& Signal::Decay(double tau) {
    const size_t n = samples.size();
    if (n == 0) return *this;
    const double duration = double(n - 1) / rate;
    tau = std::max(tau, 1e-6);
    // The value the plain exponential would still have at the last sample. Subtracting it and
    // dividing by the span maps 1 to 1 and this value to 0.
    const double floor = std::exp(-duration / tau);
    const double span = 1.0 - floor;
    for (size_t i = 0; i < n; ++i) {
        // When tau is vastly longer than the signal, the span is too small to divide by and the
        // curve is practically straight, so a linear fall takes over.
        double level = span > 1e-12 ? (std::exp(-double(i) / rate / tau) - floor) / span
                                    : 1.0 - double(i) / std::max<size_t>(n - 1, 1);
        samples[i] *= float(std::clamp(level, 0.0, 1.0));
    }
    samples[n - 1] = 0.0f;
    return *this;
}

Signal& Signal::FadeIn(double seconds) {
    // A fade longer than the signal is cut to its length. Over 4 frames the factors are 0, 0.25,
    // 0.5 and 0.75, and the fifth sample is untouched.
    size_t frames = std::min(FramesFor(seconds, rate), samples.size());
    for (size_t i = 0; i < frames; ++i) samples[i] *= float(double(i) / frames);
    return *this;
}

Signal& Signal::FadeOut(double seconds) {
    const size_t n = samples.size();
    size_t frames = std::min(FramesFor(seconds, rate), n);
    // Counts back from the end, so the last sample gets factor 0.
    for (size_t i = 0; i < frames; ++i) samples[n - 1 - i] *= float(double(i) / frames);
    return *this;
}

Signal& Signal::Tremolo(double frequency, double depth) {
    depth = std::clamp(depth, 0.0, 1.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Swings between 0 and 1 from a start of 0.5, so the gain stays between 1 - depth and 1; a
        // depth of 0.4 starts at 0.8.
        double lfo = 0.5 + 0.5 * std::sin(twoPi * frequency * double(i) / rate);
        samples[i] *= float(1.0 - depth * lfo);
    }
    return *this;
}

Signal& Signal::Filtered(Filter kind, double from, double to, double q) {
    const size_t n = samples.size();
    if (n == 0) return *this;
    // Keeps the cutoff just under half the sample rate, 21609 Hz at 44100, where the filter
    // formulas still hold.
    const double nyquist = 0.49 * rate;
    from = std::clamp(from, 10.0, nyquist);
    to = std::clamp(to, 10.0, nyquist);
    q = std::max(q, 0.05);
    const double glide = std::log(to / from);
    // The last two inputs and outputs. They carry over when the coefficients change, so a gliding
    // cutoff does not restart the filter.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    for (size_t i = 0; i < n; ++i) {
        // Coefficients follow the cutoff every 32 samples: smooth enough for any glide here.
        if (i % 32 == 0) {
            double cutoff = from * std::exp(glide * double(i) / double(std::max<size_t>(n - 1, 1)));
            double w = twoPi * cutoff / rate;
            double cosw = std::cos(w);
            double alpha = std::sin(w) / (2.0 * q);
            // Every coefficient is divided by a0, which leaves the difference equation below
            // without a factor on y.
            double a0 = 1.0 + alpha;
            switch (kind) {
                case Filter::LOW_PASS:
                    b0 = (1.0 - cosw) / 2.0 / a0;
                    b1 = (1.0 - cosw) / a0;
                    b2 = b0;
                    break;
                case Filter::HIGH_PASS:
                    b0 = (1.0 + cosw) / 2.0 / a0;
                    b1 = -(1.0 + cosw) / a0;
                    b2 = b0;
                    break;
                case Filter::BAND_PASS:
                    b0 = alpha / a0;
                    b1 = 0.0;
                    b2 = -alpha / a0;
                    break;
            }
            a1 = -2.0 * cosw / a0;
            a2 = (1.0 - alpha) / a0;
        }
        double x = samples[i];
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = float(y);
    }
    return *this;
}

Signal& Signal::Gain(double factor) {
    for (float& s : samples) s = float(s * factor);
    return *this;
}

Signal& Signal::Normalize(double peak) {
    float current = Peak();
    // A silent or empty signal has peak 0 and is left alone, which avoids a division by zero.
    if (current > 0.0f) Gain(peak / current);
    return *this;
}

Signal& Signal::Saturate(double drive) {
    // A drive of 0 would make tanh(drive) zero and the scale infinite. The scale maps an input of
    // 1 back to 1.
    drive = std::max(drive, 1e-3);
    const double scale = 1.0 / std::tanh(drive);
    for (float& s : samples) s = float(std::tanh(drive * s) * scale);
    return *this;
}

Signal& Signal::Mix(const Signal& other, double gain, double at) {
    size_t offset = FramesFor(at, rate);
    // Grows only when needed: 50 samples added at offset 80 to a signal of 100 make it 130 long.
    if (offset + other.samples.size() > samples.size()) samples.resize(offset + other.samples.size(), 0.0f);
    for (size_t i = 0; i < other.samples.size(); ++i) samples[offset + i] += float(other.samples[i] * gain);
    return *this;
}

Signal& Signal::MixLooped(const Signal& other, double gain, double at) {
    const size_t n = samples.size();
    if (n == 0) return *this;
    // A start past the end wraps too. With 100 samples and offset 80, a sound of 50 fills 80 to 99
    // and then 0 to 29; one longer than the loop overlaps itself.
    size_t offset = FramesFor(at, rate) % n;
    for (size_t i = 0; i < other.samples.size(); ++i)
        samples[(offset + i) % n] += float(other.samples[i] * gain);
    return *this;
}

Signal& Signal::Append(const Signal& other) {
    samples.insert(samples.end(), other.samples.begin(), other.samples.end());
    return *this;
}

Signal& Signal::Multiply(const Signal& other) {
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] *= i < other.samples.size() ? other.samples[i] : 0.0f;
    return *this;
}

Signal& Signal::Echo(double delay, double feedback, int repeats, bool wrap) {
    const size_t n = samples.size();
    const size_t step = FramesFor(delay, rate);
    if (n == 0 || step == 0 || repeats <= 0) return *this;
    // Echoes are taken from this copy, otherwise each would pick up the ones already added. With
    // feedback 0.5 the levels are 0.5, 0.25 and 0.125.
    const std::vector<float> dry = samples;
    if (!wrap) samples.resize(n + step * size_t(repeats), 0.0f);
    double level = 1.0;
    for (int k = 1; k <= repeats; ++k) {
        level *= feedback;
        size_t shift = step * size_t(k);
        for (size_t i = 0; i < n; ++i) {
            size_t target = i + shift;
            samples[wrap ? target % n : target] += float(dry[i] * level);
        }
    }
    return *this;
}

float Signal::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

AudioClip Signal::ToClip(std::string name) const {
    return AudioClip(std::move(name), rate, 1, samples);
}

AudioClip Signal::ToStereoClip(std::string name, const Signal& left, const Signal& right) {
    // Frame i takes positions 2i (left) and 2i + 1 (right); positions past the shorter signal keep
    // the initial 0.
    const size_t n = std::max(left.samples.size(), right.samples.size());
    std::vector<float> interleaved(n * 2, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        if (i < left.samples.size()) interleaved[2 * i] = left.samples[i];
        if (i < right.samples.size()) interleaved[2 * i + 1] = right.samples[i];
    }
    return AudioClip(std::move(name), left.rate, 2, std::move(interleaved));
}

}  // namespace gs
