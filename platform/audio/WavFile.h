#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace gs {

// Writes clips as RIFF/WAVE files of 16-bit PCM (mono or stereo, the clip's own
// sample rate), for listening to the synthesized sounds outside the game.
class WavFile {
public:
    // Size of the header in front of the samples.
    static constexpr size_t headerSize = 44;

    // The whole file: header, then the samples little-endian; empty for a clip
    // too long for the format's 32-bit sizes.
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    // Writes the file through a temporary beside it; false (and a log line) on failure.
    static bool Write(const std::filesystem::path& path, const AudioClip& clip);
};

}  // namespace gs
