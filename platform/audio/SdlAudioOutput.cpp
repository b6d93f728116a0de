/*
 * Plays waves through SDL_mixer. AddWaves decodes them into the device's own format and keeps the
 * samples, with one chunk pointing at each; StartVoice plays a chunk on a free mixer channel, and
 * the channel number serves as the voice id. Gain is split in two: the channel volume covers 0 to
 * 1, and ApplyBoost, run by the mixer thread, covers what lies above. The device is shared by the
 * whole process, so s_open admits one output at a time.
 */
#include "platform/audio/AudioOutput.h"
#include "platform/audio/WaveDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace Platform {
namespace {

// Read by the mixer thread: the part of a voice's gain above 1, applied to
// the channel's samples with clamping before SDL_mixer scales by the channel
// volume (which cannot exceed 128).
struct ChannelBoost {
    // Atomic because SetVoiceGain may store it while the mixer thread reads it. Relaxed order is
    // enough, since no other data depends on the value.
    std::atomic<float> gain{1.0f};
    Uint16 format = AUDIO_S16SYS;
};

// Runs on the mixer thread for each buffer of a channel. The length is in bytes, hence the
// division by the sample size.
void ApplyBoost(int, void* stream, int length, void* data)
{
    const auto* boost = static_cast<const ChannelBoost*>(data);
    const float gain = boost->gain.load(std::memory_order_relaxed);
    // Gains up to 1 are the channel volume's work, so there is nothing to do here.
    if (gain <= 1.0f)
        return;
    if (boost->format == AUDIO_S16SYS) {
        auto* samples = static_cast<Sint16*>(stream);
        // Clamping replaces wrap-around: 20000 at gain 2 would be 40000 and becomes 32767.
        for (int i = 0; i < length / 2; ++i)
            samples[i] = static_cast<Sint16>(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
    } else if (boost->format == AUDIO_F32SYS) {
        auto* samples = static_cast<float*>(stream);
        for (int i = 0; i < length / 4; ++i)
            samples[i] = std::clamp(samples[i] * gain, -1.0f, 1.0f);
    }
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
            // SDL counts the starts of a subsystem, so the successful one above has to be matched
            // by a quit here.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        // Set once the device is open, so a failed attempt does not block a later one.
        s_open = true;
        return std::unique_ptr<AudioOutput>(new SdlAudioOutput(settings.voices));
    }

    ~SdlAudioOutput() override
    {
        // Playback stops first, because the chunks and boosts released below are in use by playing
        // channels. The sample buffers are members and go after this body, once no chunk points at
        // them.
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

    // All or nothing: every wave must decode before the first chunk is made, and a chunk that
    // fails takes the earlier ones of this call with it.
    std::vector<int> AddWaves(const std::vector<WaveData>& waves, std::string& error) override
    {
        // Mix_QuickLoad_RAW converts nothing, so the samples must already have the device's rate,
        // format and channel count.
        std::vector<DecodedWave> decoded = DecodeWaves(waves, m_format);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i].samples.empty()) {
                error = "wave " + std::to_string(i) + " cannot be decoded: " + decoded[i].error;
                return {};
            }
        }
        std::vector<int> handles;
        for (DecodedWave& wave : decoded) {
            // The chunk plays from the kept samples and never frees them.
            Mix_Chunk* chunk = Mix_QuickLoad_RAW(wave.samples.data(), static_cast<Uint32>(wave.samples.size()));
            if (chunk == nullptr) {
                error = std::string("wave cannot be made playable: ") + Mix_GetError();
                for (int handle : handles)
                    RemoveWave(handle);
                return {};
            }
            m_chunks.push_back(chunk);
            // Moving a vector hands over its buffer without relocating the samples, so the chunk's
            // pointer stays good, also when m_samples grows later.
            m_samples.push_back(std::move(wave.samples));
            handles.push_back(static_cast<int>(m_chunks.size() - 1));
        }
        return handles;
    }

    // The slot stays behind as null, so the other handles keep their meaning; removing the same
    // wave twice does no harm.
    void RemoveWave(int wave) override
    {
        const auto index = static_cast<std::size_t>(wave);
        Mix_Chunk*& chunk = m_chunks.at(index);
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);  // halts any channel still playing it
        chunk = nullptr;
        // Released after the chunk is freed, since a playing channel may read the samples until
        // then.
        m_samples.at(index) = {};
    }

    int StartVoice(int wave, bool loop, float gain) override
    {
        Mix_Chunk* chunk = m_chunks.at(static_cast<std::size_t>(wave));
        // A channel is free when StopVoice has cleared its flag. A voice that ran out by itself
        // still holds its channel until StopVoice is called for it.
        auto free = std::find(m_busy.begin(), m_busy.end(), false);
        if (chunk == nullptr || free == m_busy.end())
            return -1;
        const int channel = static_cast<int>(free - m_busy.begin());
        // Set before playback starts, so the first buffer is mixed at the right level.
        SetVoiceGain(channel, gain);
        // The mixer drops a channel's effects whenever it stops playing, so
        // the boost goes on again before every start, never twice, and before
        // the first buffer can be mixed.
        Mix_UnregisterAllEffects(channel);
        Mix_RegisterEffect(channel, &ApplyBoost, nullptr, &m_boosts[static_cast<std::size_t>(channel)]);
        // -1 repeats without end and 0 plays once, as the argument counts extra repeats. On
        // failure the channel is not marked as busy.
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
            return -1;
        *free = true;
        return channel;
    }

    void SetVoiceGain(int voice, float gain) override
    {
        // NaN, infinities and negative gains all become silence.
        const float safe = std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f;
        // A gain of 2.5 gives a boost of 2.5 at full volume, 128; a gain of 0.5 gives a boost of
        // 1, which does nothing, at volume 64.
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

    // SDL_mixer counts a paused channel as playing, so a paused voice is not reported as finished.
    bool IsVoiceFinished(int voice) override { return Mix_Playing(voice) == 0; }

private:
    explicit SdlAudioOutput(int voices)
        : m_busy(static_cast<std::size_t>(voices), false), m_boosts(static_cast<std::size_t>(voices))
    {
        Mix_AllocateChannels(voices);
        Uint16 format = AUDIO_S16SYS;
        // Asks what the device really runs at, which may differ from the settings; AddWaves
        // decodes to this and ApplyBoost picks its sample type by it.
        Mix_QuerySpec(&m_format.frequency, &format, &m_format.channels);
        m_format.sdlFormat = format;
        for (ChannelBoost& boost : m_boosts)
            boost.format = format;
    }

    static inline bool s_open = false;
    MixFormat m_format = StereoS16MixFormat();
    std::vector<Mix_Chunk*> m_chunks;
    std::vector<std::vector<std::uint8_t>> m_samples;  // what each chunk plays
    // One flag per channel, set by StartVoice and cleared by StopVoice; it does not follow what
    // the mixer is playing.
    std::vector<bool> m_busy;
    // Sized once in the constructor and not resized, because the mixer holds pointers to its
    // elements.
    std::vector<ChannelBoost> m_boosts;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudioOutput(const AudioOutputSettings& settings, std::string& error)
{
    return SdlAudioOutput::Open(settings, error);
}

}  // namespace Platform
