/*
 * Drives the game's audio service on a silent device and judges it by the voices and gains that
 * device reports, and by the lines it logs. The service is reached through static calls that act
 * on one current manager, so a test first loads a scene whose manager installs itself, then calls
 * the static functions. Time moves in frames of 0.25 s, so sounds started with no frame run
 * between them all count as voices together. Repeated effects are tracked by a string key and
 * checked by counting voices after a known number of frames. The last test covers the source
 * component itself, without a manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/app/AudioFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/ScreenSounds.h"
#include "widgets/UiSounds.h"

namespace gs {
namespace {

using test::AudioFixture;
using test::GameClips;

// Counts matching lines, not occurrences: a line that holds the text twice adds one. Tests use it
// where a message must appear an exact number of times, which a plain contains check cannot show.
int LinesContaining(const test::LogCapture& log, const std::string& text) {
    int count = 0;
    for (const Log::Line& line : log.lines)
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

// A scene with one object "<name>" carrying an audio source.
AudioSourceComponent& AddSource(Scene& scene, const std::string& name) {
    return scene.CreateObject(name).AddComponent<AudioSourceComponent>();
}

TEST(AudioManager, ClipSetTakesEveryClipFromTheLibraryByName) {
    // The capture has to be open before GameClips is called, because the set is built on the first
    // call only and any warning comes from that build.
    test::LogCapture log;
    const AudioManager::AudioClips& set = GameClips();
    EXPECT_EQ(log.Count(Log::Level::WARNING), 0) << "every clip of the set is in the library";
    ASSERT_NE(set.uiClick, nullptr);
    EXPECT_EQ(set.uiClick->Name(), "uiClick");
    ASSERT_NE(set.uiActionButton, nullptr);
    EXPECT_EQ(set.uiActionButton->Name(), "uiActionButton");
    ASSERT_NE(set.fxPusher, nullptr);
    EXPECT_EQ(set.fxPusher->Name(), "fxPusher");
}

TEST(AudioManager, LinearVolumesSetTheExposedParametersInDecibels) {
    AudioFixture f;
    f.LoadManagerScene("Boot", GameClips());
    // Volumes convert as 20·log10(v), held between -80 and 20 dB: 0.5 gives -6.0206, 1e-5 would
    // give -100 and stops at -80, 100 would give 40 and stops at 20. Zero, negative and NaN
    // volumes, which have no usable logarithm, take the floor.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float volume;
        float decibels;
    } cases[] = {
        {1.0f, 0.0f},    {0.5f, -6.0206f}, {0.0f, -80.0f},  {-1.0f, -80.0f},
        {1e-5f, -80.0f}, {2.0f, 6.0206f},  {100.0f, 20.0f}, {nan, -80.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        // Starts far outside the decibel range, so a value that GetFloat did not write cannot pass
        // for a result.
        float music = 1e9f, sound = 1e9f;
        AudioManager::SetMusicVolume(c.volume);
        ASSERT_TRUE(f.device.Mixer().GetFloat("musicVolume", music));
        EXPECT_NEAR(music, c.decibels, 1e-3);
        AudioManager::SetSoundVolume(c.volume);
        ASSERT_TRUE(f.device.Mixer().GetFloat("soundVolume", sound));
        EXPECT_NEAR(sound, c.decibels, 1e-3);
    }

    // The volumes reach what sounds: the click plays at half gain, the music at a quarter.
    AudioManager::SetSoundVolume(0.5f);
    AudioManager::SetMusicVolume(0.25f);
    AudioManager::PlayUiClick();
    AudioManager::SetActiveMusic(true);
    // Gains are expected in the order the voices started, click first and music second. No frame
    // has run, so the click is still sounding.
    std::vector<float> gains = f.Output().ActiveGains();
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_NEAR(gains[0], 0.5f, 1e-4);
    EXPECT_NEAR(gains[1], 0.25f, 1e-4);
    AudioManager::SetSoundVolume(0.0f);
    // The comparison is exact: -80 dB taken literally would be a gain of 0.0001, but the floor has
    // to come out as true silence.
    EXPECT_EQ(f.Output().ActiveGains()[0], 0.0f) << "a change applies to what already sounds";
}

TEST(AudioManager, AMixerWithoutTheParametersIsReportedNotCrashedOn) {
    AudioFixture f;
    AudioManager& manager = f.LoadManagerScene("Boot", GameClips());
    // Opened after the scene has loaded, so only messages caused by the swapped mixers are
    // captured. A null mixer and a mixer without the parameter must both end in the same kind of
    // message.
    test::LogCapture log;
    manager.audioMixer = nullptr;
    AudioManager::SetMusicVolume(0.5f);
    AudioMixer bare;
    manager.audioMixer = &bare;
    AudioManager::SetSoundVolume(0.5f);
    EXPECT_TRUE(log.Contains("AudioManager: the mixer exposes no musicVolume"));
    EXPECT_TRUE(log.Contains("AudioManager: the mixer exposes no soundVolume"));
}

using Shortcut = void (*)();
// Plain function pointers let two tests run the same list, once with a manager and once without. A
// new shortcut added here is covered by both.
const Shortcut shortcuts[] = {
    AudioManager::PlayUiClick,
    AudioManager::PlayUiBack,
    AudioManager::PlayUiExpand,
    AudioManager::PlayUiSwitch,
    AudioManager::PlayUiSwoosh,
    AudioManager::PlayUiInstructionTake,
    AudioManager::PlayUiInstructionPlace,
    AudioManager::PlayUiAction,
    AudioManager::PlayUiOpenMenu,
    AudioManager::PlayUiStar,
    AudioManager::PlayUiYes,
    AudioManager::PlayUiNo,
};

TEST(AudioManager, InterfaceSoundsPlayOnlyWhileTheSoundIsOn) {
    AudioFixture f;
    f.LoadManagerScene("Boot", GameClips());
    for (size_t i = 0; i < std::size(shortcuts); ++i) {
        SCOPED_TRACE(i);
        // Earlier clips are still sounding because no frame runs inside the loop, so each step is
        // measured against the count just before it rather than against a fixed number.
        const int before = f.Voices();
        shortcuts[i]();
        EXPECT_EQ(f.Voices(), before + 1) << "each shortcut plays its clip";
    }
    f.runtime.Run(40);  // 10 s: every interface sound has ended
    ASSERT_EQ(f.Voices(), 0);

    AudioManager::SetActiveSound(false);
    for (Shortcut play : shortcuts) play();
    AudioManager::PlayUiSound(GameClips().uiStar, 1.0f);
    EXPECT_EQ(f.Voices(), 0) << "the sound switch is off";

    // Effects on other sources are not under the switch.
    AudioSourceComponent& pusher = AddSource(*f.runtime.ActiveScene(), "pusher");
    AudioManager::PlayOneShot(&pusher, GameClips().fxPusher, 0.5f);
    EXPECT_EQ(f.Voices(), 1);

    AudioManager::SetActiveSound(true);
    AudioManager::PlayUiBack();
    // The two voices are the pusher effect, still sounding, and this one click. Sounds asked for
    // while the switch was off are dropped, not queued for when it comes back on.
    EXPECT_EQ(f.Voices(), 2);
}

TEST(AudioManager, WidgetButtonsSoundThroughTheServiceOnceItWakes) {
    AudioFixture f;
    // The hook is shared by the whole process, so one left by an earlier test is removed first;
    // otherwise the silent call below would prove nothing. Loading the scene must then install it
    // again.
    UiSounds::Uninstall();
    UiSounds::PlayUiClick();
    EXPECT_EQ(f.Voices(), 0);
    f.LoadManagerScene("Boot", GameClips());
    using Play = void (*)();
    for (Play play : {&UiSounds::PlayUiClick, &UiSounds::PlayUiBack, &UiSounds::PlayUiSwoosh,
                      &UiSounds::PlayUiOpenMenu, &UiSounds::PlayUiSwitch}) {
        const int before = f.Voices();
        play();
        EXPECT_EQ(f.Voices(), before + 1);
    }
}

// The action buttons' press, the clock's tick and a clip a caller chose.
TEST(AudioManager, ScreenBlocksSoundThroughTheServiceOnceItWakes) {
    AudioFixture f;
    ScreenSounds::Uninstall();
    ScreenSounds::Play(ScreenSounds::Sound::CLOCK_TICK);
    EXPECT_EQ(f.Voices(), 0);
    f.LoadManagerScene("Boot", GameClips());
    ScreenSounds::Play(ScreenSounds::Sound::CLOCK_TICK);
    ScreenSounds::Play(ScreenSounds::Sound::ACTION_BUTTON);
    ScreenSounds::PlayClip(GameClips().uiStar, ScreenSounds::Sound::ACTION_BUTTON);
    // No frame runs between the three calls, so each adds one voice. The tick played before the
    // manager existed is not made up for later.
    EXPECT_EQ(f.Voices(), 3);
}

TEST(AudioManager, EveryOperationDoesNothingWithoutAnInstance) {
    AudioFixture f;
    // Lives in the persistent scene because the lambda uses this source again after "Boot" has
    // been loaded; an object of an ordinary scene could be gone by then.
    AudioSourceComponent& source = AddSource(f.runtime.PersistentScene(), "source");
    auto everything = [&] {
        for (Shortcut play : shortcuts) play();
        AudioManager::PlayUiSound(GameClips().uiClick, 1.0f);
        AudioManager::PlayRepeatadly(&source, GameClips().fxPawnMovement, "robot_move", 0.5f);
        AudioManager::Stop("robot_move");
        AudioManager::SetActiveMusic(true);
        AudioManager::PlayMusic();
        AudioManager::SetActiveSound(true);
        AudioManager::SetMusicVolume(0.5f);
        AudioManager::SetSoundVolume(0.5f);
        // Two frames give a routine started by mistake the chance to run and be heard.
        f.runtime.Run(2);
    };

    ASSERT_EQ(AudioManager::instance, nullptr);
    everything();
    EXPECT_EQ(f.Voices(), 0);

    // A manager that has gone leaves no dangling service behind.
    AudioManager& manager = f.LoadManagerScene("Boot", GameClips());
    ASSERT_EQ(AudioManager::instance, &manager);
    f.runtime.Destroy(manager.Object());
    // The manager is expected to be gone, and the static instance cleared, once a frame has run
    // after Destroy.
    f.runtime.Run(1);
    EXPECT_EQ(AudioManager::instance, nullptr);
    everything();
    EXPECT_EQ(f.Voices(), 0);
}

TEST(AudioManager, RepeatedEffectRunsOnceUnderItsKeyUntilStopped) {
    AudioFixture f;
    f.LoadManagerScene("Boot", GameClips());
    AudioSourceComponent& robot = AddSource(*f.runtime.ActiveScene(), "robot");
    const AudioManager::Clip longClip = AudioFixture::Tone("long", 60.0);  // every play keeps sounding
    test::LogCapture log;

    AudioManager::PlayRepeatadly(&robot, longClip, "robot_move", 1.0f);
    AudioManager::PlayRepeatadly(&robot, longClip, "robot_move", 1.0f);
    EXPECT_EQ(LinesContaining(log, "AudioManager is allready playing key = robot_move"), 1);
    EXPECT_EQ(f.Voices(), 1) << "the first play is at once";
    f.runtime.Run(10);  // 2.5 s: plays at 0, 1 and 2 s, from one routine only
    // A second routine under the same key would have doubled this to six voices.
    EXPECT_EQ(f.Voices(), 3);

    AudioManager::Stop("robot_move");
    AudioManager::Stop("never_started");
    f.runtime.Run(10);
    // Stop ends the routine, not the sounds it has already started: the three 60 s voices go on
    // and the count stays at three. Stopping an unknown key is harmless.
    EXPECT_EQ(f.Voices(), 3) << "no play after Stop";

    // The key is free again.
    AudioManager::PlayRepeatadly(&robot, longClip, "robot_move", 1.0f);
    EXPECT_EQ(f.Voices(), 4);
    EXPECT_EQ(LinesContaining(log, "allready playing"), 1);
    AudioManager::Stop("robot_move");

    // A pause that is no number repeats every frame rather than never again.
    AudioManager::PlayRepeatadly(&robot, longClip, "antennaRay", std::numeric_limits<float>::quiet_NaN());
    f.runtime.Run(3);
    // Four voices were sounding; the new effect plays once at once and then on each of the three
    // frames, which makes eight.
    EXPECT_EQ(f.Voices(), 8);
}

TEST(AudioManager, RepeatedEffectWhoseSourceGoesWithItsSceneEnds) {
    AudioFixture f;
    f.LoadManagerScene("Boot", GameClips());
    AudioSourceComponent* robot = nullptr;
    f.runtime.RegisterScene("Board", [&](Scene& scene) { robot = &AddSource(scene, "robot"); });
    f.runtime.RegisterScene("Menu", [](Scene&) {});
    f.runtime.LoadScene("Board");
    test::LogCapture log;

    // A pause of 0.25 s is one frame, so a routine that kept trying after its source had gone
    // would log on each of the eight frames below instead of once.
    AudioManager::PlayRepeatadly(robot, GameClips().fxPawnMovement, "robot_move", 0.25f);
    f.runtime.Run(3);
    f.runtime.LoadScene("Menu");  // the robot and its source are destroyed
    f.runtime.Run(8);
    EXPECT_EQ(LinesContaining(log, "trying to play with empty source"), 1) << "the effect ends at once";

    // The key stays taken until its owner stops it.
    AudioManager::PlayRepeatadly(nullptr, GameClips().fxPawnMovement, "robot_move", 0.25f);
    EXPECT_EQ(LinesContaining(log, "allready playing key = robot_move"), 1);
    AudioManager::Stop("robot_move");

    // Without a clip nothing plays either.
    AudioSourceComponent& other = AddSource(*f.runtime.ActiveScene(), "other");
    AudioManager::PlayRepeatadly(&other, nullptr, "antennaRay", 0.25f);
    f.runtime.Run(4);
    EXPECT_EQ(LinesContaining(log, "trying to play with empty source"), 2);
    EXPECT_FALSE(other.Source().IsPlaying());
}

TEST(AudioManager, LoopsAndMusicPlayUntilStoppedOrSwitchedOff) {
    AudioFixture f;
    AudioManager& manager = f.LoadManagerScene("Boot", GameClips());
    AudioSourceComponent& music = *manager.musicAudioSource;
    EXPECT_FALSE(music.Source().IsPlaying());

    AudioManager::SetActiveMusic(true);
    AudioManager::PlayMusic();
    f.runtime.Run(10);  // 2.5 s of a 1 s loop
    EXPECT_TRUE(music.Source().IsPlaying());
    EXPECT_EQ(f.Voices(), 1) << "PlayMusic leaves playing music alone";

    AudioManager::SetActiveMusic(false);
    EXPECT_FALSE(music.Source().IsPlaying());
    AudioManager::PlayMusic();
    EXPECT_FALSE(music.Source().IsPlaying()) << "a disabled music source stays quiet";
    // Switching the music on starts it by itself, with no PlayMusic call needed.
    AudioManager::SetActiveMusic(true);
    EXPECT_TRUE(music.Source().IsPlaying());

    // A caller's loop: Play loops the clip on that source until Stop.
    AudioSourceComponent& laser = AddSource(*f.runtime.ActiveScene(), "laser");
    AudioManager::Play(&laser, AudioFixture::Tone("laser", 0.5));
    // Two seconds is four times the clip's length, so it can still be playing only if Play made
    // the source loop; nothing here sets the loop flag.
    f.runtime.Run(8);
    EXPECT_TRUE(laser.Source().IsPlaying());
    // This overload takes a source and silences it, unlike Stop with a key, which ends a repeating
    // routine.
    AudioManager::Stop(&laser);
    EXPECT_FALSE(laser.Source().IsPlaying());
    EXPECT_TRUE(music.Source().IsPlaying());
}

TEST(AudioManager, ALaterManagerTakesOverTheServiceAcrossASceneLoad) {
    AudioFixture f;
    AudioManager& first = f.LoadManagerScene("Boot", GameClips());
    ASSERT_EQ(AudioManager::instance, &first);
    // The manager was created in "Boot" but has moved itself to the persistent scene, and its
    // child sources go with it. That is why its interface source can serve as the antenna below.
    EXPECT_EQ(first.Object().GetScene(), &f.runtime.PersistentScene());

    // An effect started through the first manager, on a source that survives the loads.
    AudioSourceComponent& antenna = *first.uiAudioSource;
    const AudioManager::Clip longClip = AudioFixture::Tone("long", 60.0);
    AudioManager::PlayRepeatadly(&antenna, longClip, "antennaRay", 1.0f);

    AudioManager::AudioClips otherSet = GameClips();
    // A clip of its own makes the new set distinguishable from the first, and its 60 s keep the
    // click sounding while voices are counted below.
    otherSet.uiClick = AudioFixture::Tone("otherClick", 60.0);
    AudioManager& second = f.LoadManagerScene("Menu", otherSet);
    EXPECT_EQ(AudioManager::instance, &second);
    EXPECT_EQ(AudioManager::clips.uiClick, otherSet.uiClick) << "the clip set of the new service";
    ASSERT_NE(f.runtime.FindObject("BootAudio"), nullptr) << "the first manager is not destroyed";
    EXPECT_EQ(second.Object().GetScene(), &f.runtime.PersistentScene());

    f.runtime.RegisterScene("Board", [](Scene&) {});
    f.runtime.LoadScene("Board");
    ASSERT_NE(f.runtime.FindObject("MenuAudio"), nullptr) << "both survive later loads";
    ASSERT_NE(f.runtime.FindObject("BootAudio"), nullptr);
    EXPECT_EQ(AudioManager::instance, &second);

    // Interface sounds go to the new service's source.
    AudioManager::PlayUiClick();
    EXPECT_TRUE(second.uiAudioSource->Source().IsPlaying());

    // The effect started before the takeover goes on, and is still stopped by its key.
    const int before = f.Voices();
    // Four frames make 1 s, exactly one pause of the ray, so one more voice is due. The eight
    // frames after Stop would have room for two more plays.
    f.runtime.Run(4);
    EXPECT_EQ(f.Voices(), before + 1) << "the ray plays again after its pause";
    AudioManager::Stop("antennaRay");
    f.runtime.Run(8);
    EXPECT_EQ(f.Voices(), before + 1) << "no ray sound after Stop";
}

TEST(AudioSourceComponent, PlaysOnlyWhileRunningAndCopiesItsSettings) {
    AudioFixture f;
    SceneObject& object = f.runtime.PersistentScene().CreateObject("pusher");
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSourceComponent>();
    source.Source().SetClip(AudioFixture::Tone("stroke", 2.0));
    source.Source().SetLoop(true);
    source.Source().SetVolume(0.5f);
    source.Source().SetOutput(f.SoundGroup());
    AudioManager::PlayOneShot(&source, source.Source().Clip());
    EXPECT_EQ(f.Voices(), 0) << "an inactive object's source is quiet";

    object.SetActive(true);
    source.Source().Play();
    EXPECT_TRUE(source.Source().IsPlaying());
    source.SetEnabled(false);
    EXPECT_FALSE(source.Source().IsPlaying()) << "disabling the component stops its sound";
    // Enabled again before copying, so that the copy can play at the end.
    source.SetEnabled(true);

    SceneObject& copy = f.runtime.Instantiate(object);
    auto* copied = copy.GetComponent<AudioSourceComponent>();
    ASSERT_NE(copied, nullptr);
    // Equal pointers: the copy shares the same clip instead of duplicating its samples.
    EXPECT_EQ(copied->Source().Clip(), source.Source().Clip());
    EXPECT_TRUE(copied->Source().Loop());
    EXPECT_FLOAT_EQ(copied->Source().Volume(), 0.5f);
    EXPECT_EQ(copied->Source().Output(), f.SoundGroup());
    copied->Source().Play();
    EXPECT_TRUE(copied->Source().IsPlaying());
}

}  // namespace
}  // namespace gs
