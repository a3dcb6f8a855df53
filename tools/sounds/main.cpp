// Writes every synthesized clip of the game into a directory as 16-bit WAV
// files (one per clip, named after it), with a line per clip giving its length
// and levels, so the sounds can be listened to and measured outside the game.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/SoundLibrary.h"
#include "platform/audio/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", directory.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    gs::SoundLibrary library;
    int failures = 0;
    for (const auto& [name, clip] : library.All()) {
        const std::filesystem::path file = directory / (name + ".wav");
        if (!gs::WavFile::Write(file, *clip)) {
            ++failures;
            continue;
        }
        const double peakDb = clip->Peak() > 0 ? 20.0 * std::log10(clip->Peak()) : -INFINITY;
        const double rmsDb = clip->Rms() > 0 ? 20.0 * std::log10(clip->Rms()) : -INFINITY;
        std::printf("%-24s %6.3f s  %d ch  peak %6.1f dB  rms %6.1f dB\n", name.c_str(), clip->Duration(),
                    clip->Channels(), peakDb, rmsDb);
    }
    std::printf("%zu clips written to %s\n", library.All().size() - size_t(failures),
                directory.string().c_str());
    return failures ? 1 : 0;
}
