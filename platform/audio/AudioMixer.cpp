/*
 * Stores group volumes in decibels and converts them to linear gain when one is asked for.
 * SetFloat writes the matching groups first and then calls onChange once, so a listener that reads
 * the gains back sees the new volumes. Writing Group::decibels directly skips that call.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace gs {

AudioMixer::Group& AudioMixer::AddGroup(std::string_view name, std::string_view parameter) {
    if (Group* existing = FindGroup(name)) return *existing;
    groups.push_back(Group{std::string(name), std::string(parameter), 0.0f});
    return groups.back();
}

AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) {
    for (Group& group : groups)
        if (group.name == name) return &group;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    if (parameter.empty()) return false;
    if (std::isnan(decibels)) decibels = minimumDecibels;
    bool found = false;
    // Several groups may share a parameter: SetFloat changes all of them, while GetFloat reports
    // the first.
    for (Group& group : groups) {
        if (group.parameter != parameter) continue;
        group.decibels = decibels;
        found = true;
    }
    if (found && onChange) onChange();
    return found;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    if (parameter.empty()) return false;
    for (const Group& group : groups) {
        if (group.parameter != parameter) continue;
        decibels = group.decibels;
        return true;
    }
    return false;
}

float AudioMixer::GroupGain(const Group* group) {
    return group ? DecibelsToGain(group->decibels) : 1.0f;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The negated test also sends NaN to 0. A volume of -20 dB gives 0.1, and +40 dB is capped to
    // a gain of 10.
    if (!(decibels > minimumDecibels)) return 0.0f;
    // An endless volume would make endless samples: cap it at the loudest setting.
    return std::pow(10.0f, std::min(decibels, maximumDecibels) / 20.0f);
}

float AudioMixer::GainToDecibels(float volume) {
    // Catches 0, negative values and NaN before the logarithm; 0.5 gives about -6 dB.
    if (!(volume > 0.0f)) return minimumDecibels;
    return std::clamp(20.0f * std::log10(volume), minimumDecibels, maximumDecibels);
}

}  // namespace gs
