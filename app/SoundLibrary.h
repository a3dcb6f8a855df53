#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/OrderedMap.h"

namespace gs {

// Every sound the game makes, in one place: the interface sounds, the board
// effects and the background music, synthesized from tones, noise and
// envelopes when the library is made (at start-up). The clips are named as the
// sound service's clip set names them; replacing a clip with a recorded one
// means changing only this class. Also sets up the mixer groups the sources
// play through.
class SoundLibrary {
public:
    // The clips of the sound service's clip set, in the set's order.
    static constexpr std::array<std::string_view, 36> clipNames = {"uiClick",
                                                                   "uiBack",
                                                                   "uiSwitch",
                                                                   "uiExpand",
                                                                   "uiSwoosh",
                                                                   "uiInstructionTake",
                                                                   "uiInstructionPlace",
                                                                   "uiActionButton",
                                                                   "uiOpenMenu",
                                                                   "uiStar",
                                                                   "uiYes",
                                                                   "uiNo",
                                                                   "uiWeaponSelectHover",
                                                                   "uiWeaponSelectConfirm",
                                                                   "uiFinish",
                                                                   "uiFinishLast",
                                                                   "uiSymbolPush",
                                                                   "uiSymbolPop",
                                                                   "uiClockTick",
                                                                   "fxPawnMovement",
                                                                   "fxTeleport",
                                                                   "fxDesintegrate",
                                                                   "fxExplosion",
                                                                   "fxLaser",
                                                                   "fxBeam",
                                                                   "fxSparks",
                                                                   "fxBoxHit1",
                                                                   "fxBoxHit2",
                                                                   "fxMetalHit1",
                                                                   "fxMetalHit2",
                                                                   "fxGlassBreaks",
                                                                   "fxCheckpoint",
                                                                   "fxWorkshop",
                                                                   "fxAntennaRay",
                                                                   "fxAntennaTurn",
                                                                   "fxPusher"};
    // Name of the background music loop.
    static constexpr std::string_view musicName = "music";

    // Mixer groups and the names under which their volumes are exposed.
    static constexpr std::string_view musicGroup = "Music";
    static constexpr std::string_view soundGroup = "Sound";
    static constexpr std::string_view musicVolume = "musicVolume";
    static constexpr std::string_view soundVolume = "soundVolume";

    // Synthesizes every clip.
    SoundLibrary();

    // The clip of that name (a clip of the set or the music), or nullptr.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    // The background music, a seamless stereo loop.
    std::shared_ptr<const AudioClip> Music() const { return Get(musicName); }
    // Every clip by name: the set's order, then the music.
    const OrderedMap<std::string, std::shared_ptr<const AudioClip>>& All() const { return clips; }

    // Adds the music and sound groups, with their exposed volumes, to `mixer`.
    static void SetUpMixer(AudioMixer& mixer);

private:
    OrderedMap<std::string, std::shared_ptr<const AudioClip>> clips;
};

}  // namespace gs
