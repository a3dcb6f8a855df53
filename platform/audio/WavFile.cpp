/*
 * Builds a complete WAV image in memory, then puts it on disk under a temporary name and renames
 * it, so a failed write does not leave a partial file at the target path.
 */
#include "platform/audio/WavFile.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace gs {

namespace {

// Lowest byte first, whatever the machine's own byte order: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// The array of 5 holds four letters and the terminating zero, which is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<uint8_t> WavFile::Encode(const AudioClip& clip) {
    // The sizes in the header are 32-bit.
    if (clip.Samples().size() * 2 > size_t(UINT32_MAX - 36)) return {};
    const std::vector<int16_t> pcm = clip.ToInt16();
    const uint16_t channels = uint16_t(clip.Channels());
    const uint32_t rate = uint32_t(clip.SampleRate());
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);

    std::vector<uint8_t> out;
    out.reserve(headerSize + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    // The length check at the top keeps this sum within 32 bits.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);  // size of the format block
    Put16(out, 1);   // PCM
    Put16(out, channels);
    Put32(out, rate);
    // For stereo at 44100 Hz this is 44100 x 2 x 2 = 176400.
    Put32(out, rate * channels * 2);     // bytes per second
    Put16(out, uint16_t(channels * 2));  // bytes per frame
    Put16(out, 16);                      // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : pcm) Put16(out, uint16_t(s));
    return out;
}

bool WavFile::Write(const std::filesystem::path& path, const AudioClip& clip) {
    const std::vector<uint8_t> bytes = Encode(clip);
    // A clip without samples still yields a header, so an empty result can only mean too long.
    if (bytes.empty()) {
        Log::Error("WavFile: " + clip.Name() + " is too long for a WAV file");
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            Log::Error("WavFile: cannot write " + temporary.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("WavFile: cannot write " + path.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace gs
