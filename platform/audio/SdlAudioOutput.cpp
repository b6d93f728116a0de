#include "platform/audio/AudioOutput.h"
#include "platform/audio/BankBytes.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace Platform {
namespace {

// Read by the mixer thread: the part of a voice's gain above 1, applied to
// the channel's samples with clamping before SDL_mixer scales by the channel
// volume (which cannot exceed 128).
struct ChannelBoost {
    std::atomic<float> gain{1.0f};
    Uint16 format = AUDIO_S16SYS;
};

void ApplyBoost(int, void* stream, int length, void* data)
{
    const auto* boost = static_cast<const ChannelBoost*>(data);
    const float gain = boost->gain.load(std::memory_order_relaxed);
    if (gain <= 1.0f)
        return;
    if (boost->format == AUDIO_S16SYS) {
        auto* samples = static_cast<Sint16*>(stream);
        for (int i = 0; i < length / 2; ++i)
            samples[i] = static_cast<Sint16>(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
    } else if (boost->format == AUDIO_F32SYS) {
        auto* samples = static_cast<float*>(stream);
        for (int i = 0; i < length / 4; ++i)
            samples[i] = std::clamp(samples[i] * gain, -1.0f, 1.0f);
    }
}

// SDL_mixer converts and resamples what it loads, so PCM goes in as a RIFF
// image in memory.
std::vector<Uint8> RiffImage(const WaveData& wave)
{
    const auto size = static_cast<std::uint32_t>(wave.bytes.size());
    const auto blockAlign = static_cast<std::uint16_t>(wave.channels * (wave.bitsPerSample / 8u));
    BankBytes::Writer out;
    auto tag = [&out](const char(&name)[5]) {
        for (int i = 0; i < 4; ++i)
            out.U8(static_cast<std::uint8_t>(name[i]));
    };
    tag("RIFF");
    out.U32(36 + size);
    tag("WAVE");
    tag("fmt ");
    out.U32(16);
    out.U16(1);
    out.U16(wave.channels);
    out.U32(wave.sampleRate);
    out.U32(wave.sampleRate * blockAlign);
    out.U16(blockAlign);
    out.U16(wave.bitsPerSample);
    tag("data");
    out.U32(size);
    out.Bytes(wave.bytes);
    return std::move(out.Result());
}

class SdlAudioOutput final : public AudioOutput {
public:
    static std::unique_ptr<AudioOutput> Open(const AudioOutputSettings& settings, std::string& error)
    {
        // SDL_mixer's device is global: a second engine would share it.
        if (s_open) {
            error = "SDL audio is already in use by another audio engine";
            return nullptr;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio cannot start: ") + SDL_GetError();
            return nullptr;
        }
        if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, 2, settings.bufferFrames) != 0) {
            error = std::string("SDL audio cannot open: ") + Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        s_open = true;
        return std::unique_ptr<AudioOutput>(new SdlAudioOutput(settings.voices));
    }

    ~SdlAudioOutput() override
    {
        Mix_HaltChannel(-1);
        Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
        for (int channel = 0; channel < static_cast<int>(m_busy.size()); ++channel)
            Mix_UnregisterAllEffects(channel);
        for (Mix_Chunk* chunk : m_chunks)
            if (chunk != nullptr)
                Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_open = false;
    }

    int AddWave(const WaveData& wave, std::string& error) override
    {
        std::vector<Uint8> riff;
        const void* data = wave.bytes.data();
        std::size_t size = wave.bytes.size();
        if (wave.format == WaveFormat::Pcm) {
            riff = RiffImage(wave);
            data = riff.data();
            size = riff.size();
        }
        SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
        Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (chunk == nullptr) {
            error = std::string("wave cannot be decoded: ") + Mix_GetError();
            return -1;
        }
        m_chunks.push_back(chunk);
        return static_cast<int>(m_chunks.size() - 1);
    }

    void RemoveWave(int wave) override
    {
        Mix_Chunk*& chunk = m_chunks.at(static_cast<std::size_t>(wave));
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);  // halts any channel still playing it
        chunk = nullptr;
    }

    int StartVoice(int wave, bool loop, float gain) override
    {
        Mix_Chunk* chunk = m_chunks.at(static_cast<std::size_t>(wave));
        auto free = std::find(m_busy.begin(), m_busy.end(), false);
        if (chunk == nullptr || free == m_busy.end())
            return -1;
        const int channel = static_cast<int>(free - m_busy.begin());
        SetVoiceGain(channel, gain);
        // The mixer drops a channel's effects whenever it stops playing, so
        // the boost goes on again before every start, never twice, and before
        // the first buffer can be mixed.
        Mix_UnregisterAllEffects(channel);
        Mix_RegisterEffect(channel, &ApplyBoost, nullptr, &m_boosts[static_cast<std::size_t>(channel)]);
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
            return -1;
        *free = true;
        return channel;
    }

    void SetVoiceGain(int voice, float gain) override
    {
        const float safe = std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
        m_boosts[static_cast<std::size_t>(voice)].gain.store(std::max(safe, 1.0f), std::memory_order_relaxed);
        Mix_Volume(voice, static_cast<int>(std::lround(std::min(safe, 1.0f) * MIX_MAX_VOLUME)));
    }

    void PauseVoice(int voice, bool paused) override
    {
        if (paused)
            Mix_Pause(voice);
        else
            Mix_Resume(voice);
    }

    void StopVoice(int voice) override
    {
        Mix_HaltChannel(voice);
        m_busy[static_cast<std::size_t>(voice)] = false;
    }

    bool IsVoiceFinished(int voice) override { return Mix_Playing(voice) == 0; }

private:
    explicit SdlAudioOutput(int voices)
        : m_busy(static_cast<std::size_t>(voices), false), m_boosts(static_cast<std::size_t>(voices))
    {
        Mix_AllocateChannels(voices);
        int frequency = 0;
        Uint16 format = AUDIO_S16SYS;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        for (ChannelBoost& boost : m_boosts)
            boost.format = format;
    }

    static inline bool s_open = false;
    std::vector<Mix_Chunk*> m_chunks;
    std::vector<bool> m_busy;
    std::vector<ChannelBoost> m_boosts;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudioOutput(const AudioOutputSettings& settings, std::string& error)
{
    return SdlAudioOutput::Open(settings, error);
}

}  // namespace Platform
