/*
 * Plays clips through SDL_mixer, whose channels are matched by slots: the slot index is the
 * channel number, and a slot holds the voice id and the converted samples. Start converts a clip
 * on first use, attaches the result to the clip and plays it on a free channel; the other voice
 * calls find that channel again by searching for the id. Ids keep rising, so an old id does not
 * match a later voice on the same channel.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace gs {

namespace {

// SDL_mixer is one global mixer: at most one output may own it.
bool opened = false;

constexpr int initialChannels = 32;
constexpr int maximumChannels = 256;
constexpr int stopFadeMilliseconds = 8;

// A clip converted to the device format, as a chunk SDL_mixer can play.
struct ConvertedClip : AudioClip::DeviceData {
    // The chunk points into this buffer, so it must not be resized or reassigned once Start has
    // set abuf.
    std::vector<int16_t> pcm;
    Mix_Chunk chunk{};
};

int ToMixVolume(float gain) {
    // NaN gives 0 too. MIX_MAX_VOLUME is 128, so 0.5 gives 64, and gains above 1 sound no louder
    // than 1.
    if (!(gain > 0.0f)) return 0;
    return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (opened) {
        error = "the audio device is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to whatever the hardware wants, so the
    // converted clips always match.
    if (Mix_OpenAudioDevice(outputRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    opened = true;
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->slots.resize(size_t(Mix_AllocateChannels(initialChannels)));
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels are halted and the mixer is closed before the slots go, since a playing channel
    // reads samples that the slots keep alive.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The chunks are ours (not allocated by SDL_mixer): they are released with the slots.
    slots.clear();
    opened = false;
}

std::vector<int16_t> SdlAudioBackend::Convert(const AudioClip& clip) {
    const std::vector<float>& in = clip.Samples();
    const int channels = clip.Channels();
    const int64_t frames = clip.FrameCount();
    if (frames == 0) return {};
    // Input frames per output frame. For a clip at half the output rate this is 0.5: 100 frames
    // become 200, and output frame 3 sits at 1.5, midway between input frames 1 and 2.
    const double step = double(clip.SampleRate()) / outputRate;
    const int64_t outFrames = std::max<int64_t>(1, int64_t(std::floor(frames / step)));
    std::vector<int16_t> out(size_t(outFrames) * 2);
    // Repeats the last frame when interpolation reads one past the end, and gives a mono clip's
    // single channel to both output channels.
    auto at = [&](int64_t frame, int channel) {
        frame = std::min(frame, frames - 1);
        return in[size_t(frame * channels + std::min(channel, channels - 1))];
    };
    for (int64_t i = 0; i < outFrames; ++i) {
        double position = i * step;
        int64_t frame = int64_t(position);
        float t = float(position - double(frame));
        for (int c = 0; c < 2; ++c) {
            float value = at(frame, c) * (1.0f - t) + at(frame + 1, c) * t;
            out[size_t(i * 2 + c)] = int16_t(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

AudioBackend::VoiceId SdlAudioBackend::Start(const AudioClip& clip, float gain, bool loop) {
    auto data = std::dynamic_pointer_cast<ConvertedClip>(clip.AttachedData());
    if (!data) {
        data = std::make_shared<ConvertedClip>();
        data->pcm = Convert(clip);
        data->chunk.allocated = 0;
        data->chunk.abuf = reinterpret_cast<Uint8*>(data->pcm.data());
        data->chunk.alen = Uint32(data->pcm.size() * sizeof(int16_t));
        data->chunk.volume = MIX_MAX_VOLUME;
        clip.Attach(data);
    }
    if (data->pcm.empty()) return 0;

    int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("Audio: all " + std::to_string(slots.size()) + " channels are busy, dropping " +
                     clip.Name());
        return 0;
    }
    // Set before playing, so the first samples do not sound at the volume left by the channel's
    // previous voice.
    Mix_Volume(channel, ToMixVolume(gain));
    if (Mix_PlayChannel(channel, &data->chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio: cannot play ") + clip.Name() + ": " + Mix_GetError());
        return 0;
    }
    slots[size_t(channel)] = Slot{next, data};
    return next++;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    // A few milliseconds of fade instead of a cut, which would click. The voice counts
    // as stopped at once; the slot keeps the samples until the fade has played.
    if (Mix_FadeOutChannel(channel, stopFadeMilliseconds) == 0) Mix_HaltChannel(channel);
    slots[size_t(channel)].voice = 0;
}

bool SdlAudioBackend::IsActive(VoiceId voice) const {
    int channel = ChannelOf(voice);
    // A voice that ended by itself keeps its id in the slot, so the channel has to be asked as
    // well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(gain));
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    // Stopped slots carry 0, so without this test the id 0 would match one of them.
    if (voice == 0) return -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].voice == voice) return int(i);
    return -1;
}

int SdlAudioBackend::FreeChannel() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (Mix_Playing(int(i)) == 0) return int(i);
    if (slots.size() >= size_t(maximumChannels)) return -1;
    size_t before = slots.size();
    // Doubles up to the maximum: 32 channels become 64, and the first new one, index 32, is
    // returned. If SDL_mixer grants no more, the result is -1.
    slots.resize(size_t(Mix_AllocateChannels(int(std::min<size_t>(before * 2, maximumChannels)))));
    return slots.size() > before ? int(before) : -1;
}

}  // namespace gs
