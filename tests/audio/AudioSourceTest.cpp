/*
 * Checks the path from source volume through mixer group to the gain of a voice, and when voices
 * start and end. Most tests use the silent device on a manual clock, so playing time advances only
 * when a test steps frames, and seconds of sound take no real time. The device tests set SDL's
 * environment variables before opening a device, which selects a driver that needs no hardware.
 * The last test checks sample conversion directly, without a device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Signal.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Clock.h"
#include "tests/support/LogCapture.h"

namespace gs {
namespace {

// Frames divided by rate give the duration, so 0.25 s at the default rate is just 250 samples. The
// low rate keeps even long clips small.
std::shared_ptr<const AudioClip> ClipOf(double seconds, int rate = 1000) {
    return std::make_shared<const AudioClip>(
        Signal::Tone(Signal::Wave::SINE, 50, seconds, rate).ToClip("test"));
}

// Steps `clock` through `frames` frames.
void Step(ManualClock& clock, int frames) {
    // Time moves on by the clock's fixed step on each call, 0.1 s in the fixture below.
    for (int i = 0; i < frames; ++i) clock.BeginFrame();
}

// Sets an environment variable for the lifetime of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // Copied into a string at once, because the pointer from getenv may become invalid when
        // setenv changes the variable.
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    // A variable that was not set before is removed again and not left empty, since the two can
    // mean different things to a reader.
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // here do.
    const char* name;
    // Empty when the variable did not exist before.
    std::optional<std::string> previous;
};

// A silent device on a manual clock of 0.1 s frames, and the voices' gains.
class SilentAudio : public ::testing::Test {
protected:
    // The gain of the one voice sounding.
    float Gain() {
        // The cast to a reference throws if the backend is of another type, so a wrong device
        // fails the test loudly.
        std::vector<float> gains = dynamic_cast<SilentAudioBackend&>(device.Backend()).ActiveGains();
        EXPECT_EQ(gains.size(), 1u);
        // An ASSERT cannot be used in a function that returns a value. Returning -1, which is no
        // valid gain, makes the caller's comparison fail as well.
        return gains.empty() ? -1.0f : gains[0];
    }

    // The order matters: the device is created with the manual clock already installed, and is
    // destroyed before that clock is taken away.
    ManualClock clock{0.1};
    ScopedClock scoped{clock};
    AudioDevice device{AudioDevice::Output::SILENT};
};

TEST(AudioMixer, DecibelsMapToGain) {
    // Gain is 10^(dB / 20) within limits: -80 dB and below is silence, anything above 20 dB counts
    // as 20 dB (gain 10), and NaN is silent.
    struct Case {
        float decibels;
        float gain;
    } cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {20.0f, 10.0f},   {-79.0f, 1.122e-4f},
                 {-80.0f, 0.0f}, {-120.0f, 0.0f},  {NAN, 0.0f},    {INFINITY, 10.0f}};
    // The tolerance is relative plus a tiny floor. At -80 dB the bare formula would give 1e-4, far
    // above the 1e-7 allowed, so the cut to 0 is really tested.
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f + 1e-7f)
            << c.decibels << " dB";

    // The way back has the same limits: 1e-6 would be -120 dB but stops at -80, and 100 would be
    // +40 dB but stops at 20. Zero, negative and NaN volumes give the floor, never an infinity.
    struct Volume {
        float linear;
        float decibels;
    } volumes[] = {{1.0f, 0.0f},    {0.5f, -6.0206f}, {0.1f, -20.0f},  {0.0f, -80.0f},
                   {-1.0f, -80.0f}, {1e-6f, -80.0f},  {100.0f, 20.0f}, {NAN, -80.0f}};
    for (const Volume& v : volumes)
        EXPECT_NEAR(AudioMixer::GainToDecibels(v.linear), v.decibels, 1e-3f) << v.linear;
}

TEST(AudioMixer, ExposedParametersSetTheirGroupOnly) {
    AudioMixer mixer;
    AudioMixer::Group& music = mixer.AddGroup("Music", "musicVolume");
    AudioMixer::Group& sound = mixer.AddGroup("Sound", "soundVolume");
    EXPECT_EQ(&mixer.AddGroup("Music", "other"), &music) << "a second add returns the group as it is";

    EXPECT_TRUE(mixer.SetFloat("musicVolume", -12.0f));
    // Starts at a value other than the expected one, so the read has to write it.
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("musicVolume", value));
    EXPECT_FLOAT_EQ(value, -12.0f);
    EXPECT_FLOAT_EQ(sound.decibels, 0.0f);

    EXPECT_FALSE(mixer.SetFloat("masterVolume", -3.0f));
    EXPECT_FALSE(mixer.SetFloat("", -3.0f));
    // A failed read must leave the caller's variable untouched.
    value = 7.0f;
    EXPECT_FALSE(mixer.GetFloat("masterVolume", value));
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(SilentAudio, VoiceGainIsVolumeTimesScaleTimesGroupGain) {
    AudioMixer::Group& sound = device.Mixer().AddGroup("Sound", "soundVolume");
    AudioSource source(device);
    source.SetOutput(&sound);
    source.SetVolume(0.5f);
    source.PlayOneShot(ClipOf(10.0), 0.7f);
    // 0.5 source volume x 0.7 one-shot scale x 1.0 for a group at 0 dB.
    EXPECT_NEAR(Gain(), 0.35f, 1e-6f);

    // Mixer changes reach voices that are already sounding.
    device.Mixer().SetFloat("soundVolume", -6.0206f);
    // -6.0206 dB halves the gain: 0.35 x 0.5 = 0.175.
    EXPECT_NEAR(Gain(), 0.175f, 1e-4f);
    device.Mixer().SetFloat("soundVolume", -80.0f);
    EXPECT_EQ(Gain(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a muted voice still runs its course";

    device.Mixer().SetFloat("soundVolume", 0.0f);
    source.SetVolume(2.0f);
    // With the group back at 0 dB only the shot's own 0.7 is left. An unclamped volume of 2 would
    // give 1.4.
    EXPECT_NEAR(Gain(), 0.7f, 1e-6f) << "source volume is clamped to 1";
}

TEST_F(SilentAudio, OneShotEndsAfterItsDuration) {
    AudioSource source(device);
    source.PlayOneShot(ClipOf(0.25));
    EXPECT_TRUE(source.IsPlaying());
    Step(clock, 2);
    EXPECT_TRUE(source.IsPlaying()) << "0.2 s of 0.25 s";
    // The third frame brings the time to 0.3 s, past the end of the clip.
    Step(clock, 1);
    EXPECT_FALSE(source.IsPlaying());

    // The source's own clip, not looping, ends the same way; Play restarts it.
    source.SetClip(ClipOf(0.25));
    source.Play();
    Step(clock, 2);
    // Comes 0.2 s into the clip. If it did not restart, the voice would be over at 0.25 s and the
    // check at 0.4 s would fail.
    source.Play();
    Step(clock, 2);
    EXPECT_TRUE(source.IsPlaying()) << "restarted 0.2 s ago";
    Step(clock, 1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentAudio, LoopPlaysUntilStopped) {
    MusicSource music(device, &device.Mixer().AddGroup("Music", "musicVolume"));
    music.SetClip(ClipOf(0.25));
    music.PlayIfStopped();
    // 10000 frames are 1000 s, or 4000 rounds of the 0.25 s clip.
    Step(clock, 10000);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());

    // One-shots overlap the loop, and Stop ends them all.
    AudioSource source(device);
    source.SetClip(ClipOf(0.25));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(ClipOf(5.0));
    source.PlayOneShot(ClipOf(5.0));
    // After 2 s both 5 s shots have 3 s left, so a Stop that missed any of the three voices would
    // still show as playing.
    Step(clock, 20);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

// Follows one source through being disabled, enabled, given nothing to play, and failing to start
// its clip. Neither Play nor PlayOneShot has an effect while it is disabled.
TEST_F(SilentAudio, DisabledSourcePlaysNothing) {
    AudioSource source(device);
    source.SetClip(ClipOf(1.0));
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(ClipOf(1.0));
    EXPECT_FALSE(source.IsPlaying());

    source.SetEnabled(true);
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying()) << "disabling stops what sounds";
    source.SetEnabled(true);
    EXPECT_FALSE(source.IsPlaying()) << "enabling again does not resume";

    // Missing and empty clips are ignored.
    source.SetClip(nullptr);
    source.Play();
    source.PlayOneShot(nullptr);
    const auto empty = std::make_shared<const AudioClip>("empty", 1000, 1, std::vector<float>{});
    source.PlayOneShot(empty);
    EXPECT_FALSE(source.IsPlaying());

    // A clip that cannot start leaves the one-shots alone: the next Play must not stop them.
    source.SetLoop(false);
    source.PlayOneShot(ClipOf(5.0));
    source.SetClip(empty);
    source.Play();
    source.SetClip(ClipOf(0.1));
    source.Play();
    // At 0.2 s the 0.1 s clip is over, so only the 5 s one-shot can still make IsPlaying true. Had
    // either Play stopped it, nothing would sound.
    Step(clock, 2);
    EXPECT_TRUE(source.IsPlaying()) << "the one-shot still sounds";
}

// Holds the device by pointer so that it can be destroyed first. After that, calls on the source
// must do nothing and not reach into the dead device.
TEST(AudioDevice, SourceOutlivingItsDeviceGoesQuiet) {
    auto device = std::make_unique<AudioDevice>(AudioDevice::Output::SILENT);
    AudioSource source(*device);
    source.SetLoop(true);
    source.SetClip(ClipOf(1.0));
    source.Play();
    device.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.SetVolume(0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioDevice, DummyDriverAndCurrentDeviceAreSilent) {
    // Must be set before the device opens, as that is when the driver is chosen.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioDevice device;
    EXPECT_TRUE(device.IsSilent());

    EXPECT_TRUE(AudioDevice::Current().IsSilent()) << "nothing installed: the built-in silent device";
    // Install returns the device it replaces. The end of the test puts it back, so that Current()
    // does not refer to a local object that is gone.
    AudioDevice* previous = AudioDevice::Install(&device);
    EXPECT_EQ(&AudioDevice::Current(), &device);
    AudioSource source;
    source.PlayOneShot(ClipOf(1.0));
    EXPECT_TRUE(source.IsPlaying()) << "a default source plays on the installed device";
    AudioDevice::Install(previous);
}

TEST(AudioDevice, SoundCardOutputPlaysAndStops) {
    // The disk driver stands in for a sound card: it mixes for real into a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gs_audio_disk_" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    test::LogCapture capture;
    {
        // The inner block closes the device before its output file is removed below.
        AudioDevice device;
        if (device.IsSilent()) GTEST_SKIP() << "SDL's disk audio driver is not available";
        std::string error;
        // The open device holds the one output, so a second open must fail with null and a reason
        // in the string.
        EXPECT_EQ(SdlAudioBackend::Open(error), nullptr) << "one output at a time";
        EXPECT_FALSE(error.empty());

        AudioSource source(device);
        source.SetClip(ClipOf(30.0, 22050));
        source.SetLoop(true);
        source.Play();
        // More voices at once than the first channels: channels are added.
        const auto shot = ClipOf(30.0);
        // Together with the loop these are 41 voices at once, and the single Stop below has to end
        // them all.
        for (int i = 0; i < 40; ++i) source.PlayOneShot(shot);
        EXPECT_TRUE(source.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
    std::filesystem::remove(file);
}

TEST(SdlAudioBackend, ConvertsToStereoAtTheOutputRate) {
    // 0.1 s of a mono ramp at half the output rate: twice the frames, both channels equal,
    // values interpolated between the input samples.
    Signal ramp(22050, 2205);
    for (size_t i = 0; i < ramp.FrameCount(); ++i) ramp.Samples()[i] = float(i) / 2205.0f;
    const std::vector<int16_t> out = SdlAudioBackend::Convert(ramp.ToClip("ramp"));
    // 2205 input frames become 4410 output frames of two interleaved values each, so frame n
    // starts at index 2n.
    ASSERT_EQ(out.size(), 4410u * 2);
    EXPECT_EQ(out[2 * 1000], out[2 * 1000 + 1]);
    // Output frame 1001 falls on input position 500.5, halfway between two samples. Taking the
    // nearest sample instead would hardly differ on this ramp, but the expected value is the exact
    // midpoint.
    EXPECT_NEAR(out[2 * 1001] / 32767.0, 500.5 / 2205.0, 1e-3);
    EXPECT_TRUE(SdlAudioBackend::Convert(AudioClip("empty", 44100, 2, {})).empty());
}

}  // namespace
}  // namespace gs
