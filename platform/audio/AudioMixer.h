#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace gs {

// The mixing desk every source plays through: named groups, each with a volume
// in decibels that can be exposed under a parameter name ("musicVolume",
// "soundVolume") for the options to set. A source routed to no group plays at
// its own volume only. -80 dB and below is silence; above that a group's gain
// is 10^(dB / 20), so 0 dB leaves a sound as it is.
class AudioMixer {
public:
    // The quietest volume; a group at or below it is silent.
    static constexpr float minimumDecibels = -80.0f;
    // The loudest volume a linear setting maps to.
    static constexpr float maximumDecibels = 20.0f;

    // One group of sources sharing a volume.
    struct Group {
        std::string name;
        // Name under which the volume is exposed; empty when it is not.
        std::string parameter;
        float decibels = 0.0f;
    };

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Adds a group at 0 dB whose volume is exposed under `parameter` (may be empty);
    // a group of that name already there is returned as it is.
    Group& AddGroup(std::string_view name, std::string_view parameter = {});
    // The group of that name, or nullptr.
    Group* FindGroup(std::string_view name);

    // Sets an exposed volume in decibels (NaN counts as silence); false when no group exposes it.
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed volume; false (and `decibels` untouched) when no group exposes it.
    bool GetFloat(std::string_view parameter, float& decibels) const;

    // Linear gain of a group (1 for no group).
    static float GroupGain(const Group* group);
    // Decibels to linear gain: 0 at or below -80 dB, else 10^(dB / 20) (at most +20 dB).
    static float DecibelsToGain(float decibels);
    // Linear volume to decibels: 20 log10(volume) clamped to -80..20; 0 (or less) gives -80.
    static float GainToDecibels(float volume);

    // Called after any group volume changes (the device re-applies its voices' gains).
    std::function<void()> onChange;

private:
    // A deque keeps every group at its address while groups are added.
    std::deque<Group> groups;
};

}  // namespace gs
