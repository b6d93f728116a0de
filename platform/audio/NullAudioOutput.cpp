/*
 * Stands in for a sound device by keeping time alone. AddWaves notes the length of each wave,
 * StartVoice pairs a length with the current clock time, and IsVoiceFinished compares the time
 * played with that length. Pausing moves the time played so far into the voice, so the clock can
 * run on without it.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/system/Clock.h"

#include <map>
#include <vector>

namespace Platform {
namespace {

// Prefers the counter and falls back to milliseconds when it fails or reports a frequency of zero.
// Callers use differences between two results, so the starting point of the clock does not matter.
double NowSeconds()
{
    Clock& clock = GetClock();
    std::uint64_t frequency = 0;
    std::uint64_t ticks = 0;
    if (clock.QueryCounterFrequency(frequency) && frequency != 0 && clock.QueryCounter(ticks))
        return static_cast<double>(ticks) / static_cast<double>(frequency);
    return clock.GetMilliseconds() / 1000.0;
}

// Plays nothing; a voice only keeps time, so that a wave of L seconds that
// does not loop finishes L seconds of unpaused clock time after its start.
class NullAudioOutput final : public AudioOutput {
public:
    std::vector<int> AddWaves(const std::vector<WaveData>& waves, std::string&) override
    {
        std::vector<int> handles;
        for (const WaveData& wave : waves) {
            // A handle is the index of the length in this list. Entries are not removed, so a
            // handle stays valid for the life of the output.
            m_waveSeconds.push_back(wave.Seconds());
            handles.push_back(static_cast<int>(m_waveSeconds.size() - 1));
        }
        return handles;
    }
    void RemoveWave(int) override {}

    int StartVoice(int wave, bool loop, float) override
    {
        Voice voice;
        // at() throws for a handle that AddWaves did not give out.
        voice.seconds = m_waveSeconds.at(static_cast<std::size_t>(wave));
        voice.loop = loop;
        voice.resumedAt = NowSeconds();
        // Ids count upwards and are not reused, so the id of a stopped voice cannot reach a newer
        // one.
        m_voices[m_nextVoice] = voice;
        return m_nextVoice++;
    }
    void SetVoiceGain(int, float) override {}
    void PauseVoice(int id, bool paused) override
    {
        auto found = m_voices.find(id);
        // Repeating the current state must do nothing: a second pause would add the same stretch
        // twice, and a second resume would lose the time since the first.
        if (found == m_voices.end() || found->second.paused == paused)
            return;
        Voice& voice = found->second;
        if (paused)
            voice.playedBefore += NowSeconds() - voice.resumedAt;
        else
            voice.resumedAt = NowSeconds();
        voice.paused = paused;
    }
    void StopVoice(int id) override { m_voices.erase(id); }
    bool IsVoiceFinished(int id) override
    {
        auto found = m_voices.find(id);
        // A stopped or unknown voice counts as finished, so a caller waiting for it does not wait
        // forever.
        if (found == m_voices.end())
            return true;
        const Voice& voice = found->second;
        // Started at 10 s, paused at 12, resumed at 20 and asked at 21, a voice has played 2 + 1 =
        // 3 seconds.
        const double played = voice.playedBefore + (voice.paused ? 0.0 : NowSeconds() - voice.resumedAt);
        return !voice.loop && played >= voice.seconds;
    }

private:
    struct Voice {
        double seconds = 0.0;
        // Seconds played in stretches that a pause has already ended; the running stretch counts
        // from resumedAt.
        double playedBefore = 0.0;
        double resumedAt = 0.0;
        bool loop = false;
        bool paused = false;
    };
    std::vector<double> m_waveSeconds;
    std::map<int, Voice> m_voices;
    int m_nextVoice = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }

}  // namespace Platform
