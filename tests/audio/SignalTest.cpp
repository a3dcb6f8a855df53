/*
 * Checks generated sound by measuring it: pitch by counting zero crossings, loudness by RMS,
 * envelopes by reading single samples of a constant signal. Mixing and echo use a rate of 100 so
 * that times become small sample positions and whole results can be written out. Signals may
 * exceed the range of -1 to 1 while they are being worked on; they are clamped on becoming an
 * AudioClip. The last test encodes such a clip as WAV bytes, reads the header back field by field,
 * and then writes it to disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/audio/Signal.h"
#include "platform/audio/WavFile.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

using Wave = Signal::Wave;

// Sign changes from negative to non-negative: one per cycle of a tone.
int RisingCrossings(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    // The range is half open, and its end is cut to the sample count, so the default means "to the
    // end". The loop starts at 1 at the earliest because it looks at the sample before.
    int count = 0;
    to = std::min(to, s.size());
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++count;
    return count;
}

// Sums in double to keep precision over many samples. The start index must lie below the frame
// count, or the division has no samples to average; a later start skips a filter's settling time.
double Rms(const Signal& s, size_t from = 0) {
    double sum = 0;
    for (size_t i = from; i < s.FrameCount(); ++i) sum += double(s.Samples()[i]) * s.Samples()[i];
    return std::sqrt(sum / double(s.FrameCount() - from));
}

// Assembles little-endian bytes by hand, so the result does not depend on the byte order of the
// machine or on alignment. Each byte is widened before its shift.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

TEST(Signal, GeneratorsHaveTheirLengthAndStayInRange) {
    // Lengths are duration x rate, rounded: 0.25 s at 22050 gives 5512.5 and so 5513 frames. Where
    // no rate is passed the rate is 44100, and a negative duration gives an empty signal.
    struct Case {
        const char* what;
        Signal signal;
        size_t frames;
    } cases[] = {
        {"sine", Signal::Tone(Wave::SINE, 440, 0.5), 22050},
        {"square", Signal::Tone(Wave::SQUARE, 3000, 0.25, 22050), 5513},
        {"triangle", Signal::Tone(Wave::TRIANGLE, 220, 1.0, 8000), 8000},
        {"saw", Signal::Tone(Wave::SAW, 5000, 0.1), 4410},
        {"sweep", Signal::Sweep(Wave::SAW, 100, 8000, 0.3), 13230},
        {"linear sweep", Signal::Sweep(Wave::SQUARE, 0, 2000, 0.3), 13230},
        {"fm", Signal::Fm(600, 2.76, 4.0, 0.2), 8820},
        {"noise", Signal::Noise(0.2, 7), 8820},
        {"silence", Signal::Silence(0.01), 441},
        {"negative length", Signal::Tone(Wave::SINE, 440, -1.0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.signal.FrameCount(), c.frames);
        AudioClip clip = c.signal.ToClip(c.what);
        EXPECT_EQ(clip.FrameCount(), int64_t(c.frames));
        EXPECT_NEAR(clip.Duration(), double(c.frames) / c.signal.Rate(), 1e-9);
        // Band-limited edges overshoot a little; the clip is clamped either way.
        EXPECT_LE(c.signal.Peak(), 1.3f);
        EXPECT_LE(clip.Peak(), 1.0f);
    }
}

TEST(Signal, TonesAndSweepsHaveTheirPitch) {
    // Off by one is allowed, since a cycle that begins at the very first sample has no negative
    // sample before it and is not counted.
    EXPECT_NEAR(RisingCrossings(Signal::Tone(Wave::SINE, 441, 1.0).Samples()), 441, 1);
    EXPECT_NEAR(RisingCrossings(Signal::Tone(Wave::SQUARE, 1000, 1.0).Samples()), 1000, 1);
    EXPECT_NEAR(RisingCrossings(Signal::Tone(Wave::TRIANGLE, 250, 1.0).Samples()), 250, 1);

    // 200 Hz to 3200 Hz evenly in pitch, f(t) = 200 x 16^t: the cycles in [a, b] are
    // 200 (16^b - 16^a) / ln 16.
    Signal sweep = Signal::Sweep(Wave::SINE, 200, 3200, 1.0);
    // The integral of the frequency over the window. It gives about 23 cycles for the first tenth,
    // 80 around the middle and 279 for the last; a sweep linear in frequency would give 35 in the
    // first.
    auto cycles = [](double a, double b) {
        return 200.0 * (std::pow(16.0, b) - std::pow(16.0, a)) / std::log(16.0);
    };
    const size_t tenth = 4410;
    EXPECT_NEAR(RisingCrossings(sweep.Samples(), 0, tenth), cycles(0.0, 0.1), 1.5);
    EXPECT_NEAR(RisingCrossings(sweep.Samples(), 4 * tenth + tenth / 2, 5 * tenth + tenth / 2),
                cycles(0.45, 0.55), 1.5);
    EXPECT_NEAR(RisingCrossings(sweep.Samples(), 9 * tenth), cycles(0.9, 1.0), 1.5);
}

TEST(Signal, NoiseIsSeeded) {
    // Equal seeds must repeat sample for sample, while a neighbouring seed must give something
    // else.
    Signal a = Signal::Noise(0.1, 42), b = Signal::Noise(0.1, 42), c = Signal::Noise(0.1, 43);
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_NE(a.Samples(), c.Samples());
    EXPECT_NEAR(Rms(a), 1.0 / std::sqrt(3.0), 0.02) << "uniform over [-1, 1]";
}

TEST(Signal, EnvelopesEndAtSilence) {
    // ADSR: rises, holds the sustain level, and ends at 0.
    Signal adsr = Signal::Silence(1.0);
    // A constant 1 turns the envelope itself into the samples, so they can be compared with its
    // levels directly.
    for (float& s : adsr.Samples()) s = 1.0f;
    adsr.Adsr(0.1, 0.1, 0.5, 0.2);
    const std::vector<float>& a = adsr.Samples();
    EXPECT_NEAR(a[2205], 0.5f, 0.01f) << "half way up the attack";
    EXPECT_NEAR(a[4410], 1.0f, 0.01f) << "top of the attack";
    EXPECT_NEAR(a[22050], 0.5f, 0.01f) << "sustain";
    // The release takes the last 0.2 s, 8820 samples, so 4410 before the end it is half way from
    // 0.5 to 0.
    EXPECT_NEAR(a[44100 - 4410], 0.25f, 0.01f) << "half way down the release";
    EXPECT_EQ(a.back(), 0.0f);

    // Phases longer than the signal shrink in proportion, without gaps or NaNs.
    Signal shortOne = Signal::Tone(Wave::SINE, 440, 0.05).Adsr(0.1, 0.1, 0.5, 0.3);
    for (float s : shortOne.Samples()) ASSERT_TRUE(std::isfinite(s));
    EXPECT_EQ(shortOne.Samples().back(), 0.0f);
    EXPECT_GT(shortOne.Peak(), 0.1f);

    // Exponential decay: starts at full level, falls by e over tau, ends at exactly 0.
    Signal decay = Signal::Silence(1.0);
    for (float& s : decay.Samples()) s = 1.0f;
    decay.Decay(0.1);
    EXPECT_FLOAT_EQ(decay.Samples()[0], 1.0f);
    // Sample 4410 is 0.1 s in, one tau, where 1/e or about 0.37 is left.
    EXPECT_NEAR(decay.Samples()[4410], std::exp(-1.0), 0.01);
    // After ten tau the plain exponential would still be about 4.5e-5, so the exact 0 has to come
    // from a deliberate ending.
    EXPECT_EQ(decay.Samples().back(), 0.0f);

    Signal fade = Signal::Tone(Wave::SQUARE, 100, 0.2).FadeOut(0.05);
    EXPECT_EQ(fade.Samples().back(), 0.0f);
    // The fade covers the last 2205 samples, so index count - 2206 is the last one at full level.
    EXPECT_GT(std::fabs(fade.Samples()[fade.FrameCount() - 2206]), 0.5f) << "before the fade";
}

TEST(Signal, FiltersKeepTheirBand) {
    // Runs a fresh half-second sine through one filter and returns the RMS of what is left. The
    // first 4410 samples are skipped, because a filter starting from rest rings before it settles.
    auto rmsAfter = [](double frequency, auto filter) {
        Signal s = Signal::Tone(Wave::SINE, frequency, 0.5);
        filter(s);
        return Rms(s, 4410);  // after the filter has settled
    };
    // The RMS of a sine of amplitude 1, about 0.707. The limits below are fractions of it: 0.01
    // means at least 40 dB down.
    const double full = 1.0 / std::sqrt(2.0);
    EXPECT_LT(rmsAfter(8000, [](Signal& s) { s.LowPass(500); }), 0.01 * full);
    EXPECT_NEAR(rmsAfter(100, [](Signal& s) { s.LowPass(500); }), full, 0.05 * full);
    EXPECT_LT(rmsAfter(60, [](Signal& s) { s.HighPass(2000); }), 0.01 * full);
    EXPECT_NEAR(rmsAfter(8000, [](Signal& s) { s.HighPass(2000); }), full, 0.05 * full);
    EXPECT_NEAR(rmsAfter(1000, [](Signal& s) { s.BandPass(1000, 4.0); }), full, 0.05 * full);
    EXPECT_LT(rmsAfter(8000, [](Signal& s) { s.BandPass(1000, 4.0); }), 0.1 * full);
    // A glide from 8 kHz down to 200 Hz lets an 8 kHz tone through at the start only.
    Signal glide = Signal::Tone(Wave::SINE, 8000, 1.0).Filtered(Signal::Filter::LOW_PASS, 8000, 200);
    // Empty signals at the same rate, filled with cuts from both ends so that Rms can measure
    // them. The head leaves out the first 441 samples, 10 ms, for settling.
    Signal head(glide.Rate()), tail(glide.Rate());
    head.Samples().assign(glide.Samples().begin() + 441, glide.Samples().begin() + 4410);
    tail.Samples().assign(glide.Samples().end() - 4410, glide.Samples().end());
    EXPECT_GT(Rms(head), 0.3);
    EXPECT_LT(Rms(tail), 0.01);
}

TEST(Signal, MixingPlacesAndWraps) {
    Signal one(100, 4);
    for (float& s : one.Samples()) s = 1.0f;

    Signal grown(100, 5);
    // 0.03 s at rate 100 is sample 3. Four samples from there end at 7, so the signal of 5 grows
    // by two.
    grown.Mix(one, 0.5, 0.03);
    EXPECT_EQ(grown.Samples(), (std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f}));

    Signal looped(100, 5);
    // The same mix with a fixed length: samples 3 and 4 fit, and the remaining two wrap round to 0
    // and 1.
    looped.MixLooped(one, 0.5, 0.03);
    EXPECT_EQ(looped.Samples(), (std::vector<float>{0.5f, 0.5f, 0, 0.5f, 0.5f}));

    Signal appended(100, 1);
    // One sample plus four makes five. The factor has only two samples, both 0, and the result
    // still keeps its five.
    appended.Append(one).Multiply(Signal(100, 2));
    EXPECT_EQ(appended.Samples(), (std::vector<float>(5, 0.0f))) << "missing samples multiply as 0";

    Signal echo(100, 6);
    echo.Samples()[0] = 1.0f;
    // Copied first, because Echo changes the signal in place and the second half needs the
    // untouched impulse.
    Signal wrapped = echo;
    // The delay is 2 samples, so echoes of 0.5, 0.25 and 0.125 fall on 2, 4 and 6. In a signal of
    // six the last lands on 0 and makes 1.125.
    wrapped.Echo(0.02, 0.5, 3, true);
    EXPECT_EQ(wrapped.Samples(), (std::vector<float>{1.125f, 0, 0.5f, 0, 0.25f, 0}))
        << "the third echo wraps";
    echo.Echo(0.02, 0.5, 3, false);
    // Without wrapping the length grows by three delays, 6 + 3 x 2 = 12, leaving room for the tail
    // of the last echo.
    EXPECT_EQ(echo.Samples(), (std::vector<float>{1, 0, 0.5f, 0, 0.25f, 0, 0.125f, 0, 0, 0, 0, 0}))
        << "grown to hold it";
}

TEST(Signal, ClipsAreClampedAndFinite) {
    Signal loud = Signal::Tone(Wave::SINE, 100, 0.1).Gain(3.0);
    // A NaN put in by hand must become 0 in the clip; otherwise it would also spoil any peak or
    // mix computed from it.
    loud.Samples()[10] = NAN;
    AudioClip clip = loud.ToClip("loud");
    EXPECT_FLOAT_EQ(clip.Peak(), 1.0f);
    EXPECT_EQ(clip.Samples()[10], 0.0f);
    EXPECT_NEAR(Signal::Tone(Wave::SINE, 100, 0.1).Saturate(4.0).Peak(), 1.0f, 1e-3f);

    // The sides differ in length, 0.1 s and 0.05 s. The longer one decides, 4410 frames, and the
    // shorter is filled up.
    AudioClip stereo =
        Signal::ToStereoClip("pair", Signal::Silence(0.1), Signal::Tone(Wave::SINE, 100, 0.05));
    EXPECT_EQ(stereo.Channels(), 2);
    EXPECT_EQ(stereo.FrameCount(), 4410);
    EXPECT_EQ(stereo.Samples().size(), 8820u);

    EXPECT_EQ(AudioClip("odd", 8000, 2, {0.1f, 0.2f, 0.3f}).FrameCount(), 1) << "partial frame dropped";
    EXPECT_EQ(AudioClip("bad", 8000, 6, {0.1f, 0.2f}).FrameCount(), 0);
    // Division is by 32768, so the lowest value maps to exactly -1 and the highest stays just
    // below 1.
    const int16_t raw[] = {-32768, 0, 16384, 32767};
    AudioClip fromInt = AudioClip::FromInt16("raw", 8000, 1, raw);
    EXPECT_EQ(fromInt.Samples(), (std::vector<float>{-1.0f, 0.0f, 0.5f, 32767 / 32768.0f}));
}

TEST(WavFile, HeaderDescribesTheSamples) {
    // Three stereo frames of 16-bit samples make 12 bytes of data after the header.
    AudioClip clip("pair", 22050, 2, {1.0f, -1.0f, 0.5f, 0.0f, -0.25f, 0.0f});
    const std::vector<uint8_t> bytes = WavFile::Encode(clip);
    ASSERT_EQ(bytes.size(), WavFile::headerSize + 12);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 of the header, plus the data.
    EXPECT_EQ(Read32(bytes, 4), 36u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Read32(bytes, 16), 16u);
    EXPECT_EQ(Read16(bytes, 20), 1u) << "PCM";
    EXPECT_EQ(Read16(bytes, 22), 2u) << "channels";
    EXPECT_EQ(Read32(bytes, 24), 22050u);
    EXPECT_EQ(Read32(bytes, 28), 22050u * 4) << "bytes per second";
    EXPECT_EQ(Read16(bytes, 32), 4u) << "bytes per frame";
    EXPECT_EQ(Read16(bytes, 34), 16u) << "bits";
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(Read32(bytes, 40), 12u);
    // Writing scales by 32767, so both ends are symmetric, and rounds to nearest: 0.5 gives
    // 16383.5 and so 16384, -0.25 gives -8191.75 and so -8192.
    EXPECT_EQ(int16_t(Read16(bytes, 44)), 32767);
    EXPECT_EQ(int16_t(Read16(bytes, 46)), -32767);
    EXPECT_EQ(int16_t(Read16(bytes, 48)), 16384);
    EXPECT_EQ(int16_t(Read16(bytes, 52)), -8192);

    // The process id in the name keeps test runs at the same time out of each other's directory.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("gs_wav_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    ASSERT_TRUE(WavFile::Write(directory / "pair.wav", clip));
    std::ifstream in(directory / "pair.wav", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    // A successful write leaves just the finished file behind, with no temporary one beside it.
    EXPECT_FALSE(std::filesystem::exists(directory / "pair.wav.tmp"));

    test::LogCapture capture;
    // The parent directory does not exist and is not created: the write returns false and logs the
    // reason.
    EXPECT_FALSE(WavFile::Write(directory / "missing" / "pair.wav", clip));
    EXPECT_TRUE(capture.Contains("WavFile: cannot write"));
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace gs
