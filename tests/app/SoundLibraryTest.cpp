#include <gtest/gtest.h>

#include <cmath>

#include "app/SoundLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"

namespace gs {
namespace {

// Synthesized once for the whole suite.
const SoundLibrary& Library() {
    static const SoundLibrary library;
    return library;
}

// Clips that the game loops: they must join without a jump instead of fading out.
bool IsLoop(const std::string& name) {
    return name == "fxLaser" || name == "fxBeam" || name == SoundLibrary::musicName;
}

TEST(SoundLibrary, EveryClipExistsIsAudibleAndBounded) {
    const auto& all = Library().All();
    ASSERT_EQ(all.size(), SoundLibrary::clipNames.size() + 1);
    size_t index = 0;
    for (const auto& [name, clip] : all) {
        SCOPED_TRACE(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        if (index < SoundLibrary::clipNames.size()) {
            EXPECT_EQ(name, SoundLibrary::clipNames[index]) << "set order";
        }
        ++index;
        EXPECT_EQ(Library().Get(name), clip);

        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_GT(clip->Duration(), 0.02);
        EXPECT_LE(clip->Duration(), 16.0);
        // Audible but with headroom: nothing at full scale, nothing faint.
        EXPECT_GT(clip->Peak(), 0.25f);
        EXPECT_LE(clip->Peak(), 0.9f);
        EXPECT_GT(clip->Rms(), 0.02f);

        const std::vector<float>& s = clip->Samples();
        if (IsLoop(name)) {
            // The step from the last frame back to the first is no bigger than steps inside.
            const int ch = clip->Channels();
            for (int c = 0; c < ch; ++c)
                EXPECT_LT(std::fabs(s[size_t(c)] - s[s.size() - size_t(ch) + size_t(c)]), 0.05f)
                    << "channel " << c;
        } else {
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << "a one-shot ends at silence (no click)";
            EXPECT_LT(std::fabs(s.front()), 0.05f) << "and starts without a jump";
        }
    }
    EXPECT_EQ(Library().Get("uiMissing"), nullptr);
    ASSERT_NE(Library().Music(), nullptr);
    EXPECT_EQ(Library().Music()->Channels(), 2);
}

TEST(SoundLibrary, ClipsAreDistinctAndRepeatsFitTheirPause) {
    const auto& all = Library().All();
    for (auto a = all.begin(); a != all.end(); ++a)
        for (auto b = std::next(a); b != all.end(); ++b)
            EXPECT_NE(a->second->Samples(), b->second->Samples()) << a->first << " and " << b->first;

    // Repeated effects restart every 0.3 s (robot moves at fast speed) and 0.4 s (antenna ray).
    EXPECT_LE(Library().Get("fxPawnMovement")->Duration(), 0.3);
    EXPECT_LE(Library().Get("fxAntennaRay")->Duration(), 0.4);
}

TEST(SoundLibrary, MixerExposesMusicAndSoundVolumes) {
    AudioDevice device(AudioDevice::Output::SILENT);
    SoundLibrary::SetUpMixer(device.Mixer());
    EXPECT_TRUE(device.Mixer().SetFloat(SoundLibrary::musicVolume, -6.0f));
    EXPECT_TRUE(device.Mixer().SetFloat(SoundLibrary::soundVolume, -80.0f));
    EXPECT_FLOAT_EQ(device.Mixer().FindGroup(SoundLibrary::musicGroup)->decibels, -6.0f);
    EXPECT_EQ(AudioMixer::GroupGain(device.Mixer().FindGroup(SoundLibrary::soundGroup)), 0.0f);

    AudioSource source(device);
    source.SetOutput(device.Mixer().FindGroup(SoundLibrary::soundGroup));
    source.PlayOneShot(Library().Get("uiClick"));
    EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace gs
