/*
 * Plays named cues as voices on an AudioOutput and tracks them until they stop. After Create and
 * Initialize, wave banks supply the sounds and sound banks the cues; SoundBank::Play makes a
 * CueVoice, and StartVoice picks a wave for it and starts it on the output. The Cue and the
 * engine's m_voices share that CueVoice, and its engine pointer is cleared when the bank or the
 * engine goes, which turns later Cue calls into harmless no-ops. DoWork must run regularly, since
 * it prepares streaming banks, delivers notifications and gives back finished voices.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// The engine's side of a cue, shared with the Cue object so that either may
// go first.
struct CueVoice {
    AudioEngine* engine = nullptr;  // null once the bank or engine is gone
    // Not cleared when the bank goes, so follow it only while engine is set.
    SoundBank* bank = nullptr;
    CueDefinition definition;
    std::uint16_t category = 0;
    // One value for each entry of the engine's m_variables, in the same order, so one index serves
    // both.
    std::vector<float> variables;
    std::uint32_t state = kCueStatePrepared;
    // -1 while the cue holds no voice on the output, that is before it starts and after it stops.
    int outputVoice = -1;
};

namespace {

// The order matters: Initialize puts these first, and CreateSoundBank falls back to index 0 for a
// cue whose category is unknown.
const char* const kBuiltInCategories[] = {"Default", "Music"};
constexpr const char* kVolumeVariable = "Volume";

void SetError(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
}

// The first entry of that name, or kAudioInvalidIndex.
template <typename Entry>
std::uint16_t IndexByName(const std::vector<Entry>& entries, std::string_view name)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return static_cast<std::uint16_t>(i);
    return kAudioInvalidIndex;
}

}  // namespace

// ---- Cue ----

Cue::~Cue()
{
    // Deleting a Cue also silences it. When engine is null the voice has already been stopped and
    // dropped from m_voices.
    if (m_voice->engine != nullptr)
        m_voice->engine->ForgetVoice(*m_voice);
}

bool Cue::Play()
{
    CueVoice& voice = *m_voice;
    if (voice.engine == nullptr || voice.state != kCueStatePrepared)
        return false;
    return voice.engine->StartVoice(voice);
}

void Cue::Stop()
{
    if (m_voice->engine != nullptr)
        m_voice->engine->RetireVoice(*m_voice);
    m_voice->state = kCueStateStopped;
}

void Cue::Pause(bool paused)
{
    CueVoice& voice = *m_voice;
    // GetState first turns a cue that has played out into a stopped one, so a finished voice is
    // not paused. The engine needs no null check below, because wherever it is cleared the state
    // is set to Stopped as well.
    const std::uint32_t state = GetState();
    if (paused && state == kCueStatePlaying) {
        voice.engine->m_output->PauseVoice(voice.outputVoice, true);
        voice.state = kCueStatePaused;
    } else if (!paused && state == kCueStatePaused) {
        voice.engine->m_output->PauseVoice(voice.outputVoice, false);
        voice.state = kCueStatePlaying;
    }
}

std::uint32_t Cue::GetState()
{
    CueVoice& voice = *m_voice;
    // Only a playing cue is checked, so a paused one stays Paused until it is resumed or stopped.
    if (voice.engine != nullptr && voice.state == kCueStatePlaying &&
        voice.engine->m_output->IsVoiceFinished(voice.outputVoice))
        Stop();
    return voice.state;
}

std::uint16_t Cue::GetVariableIndex(std::string_view name) const
{
    return m_voice->engine != nullptr ? IndexByName(m_voice->engine->m_variables, name) : kAudioInvalidIndex;
}

bool Cue::SetVariable(std::uint16_t index, float value)
{
    CueVoice& voice = *m_voice;
    // NaN has to be refused here, since std::clamp would let it through to the gain.
    if (voice.engine == nullptr || index >= voice.variables.size() || !std::isfinite(value))
        return false;
    const VariableDefinition& definition = voice.engine->m_variables[index];
    const float clamped = std::clamp(value, definition.minimum, definition.maximum);
    // The effect pool sets every playing cue's volume every frame; the output
    // already has the gain when the value stays the same.
    const bool changed = voice.variables[index] != clamped;
    voice.variables[index] = clamped;
    // Only the volume variable reaches the output; the others are just stored for GetVariable.
    // Without a volume variable m_volumeVariable is kAudioInvalidIndex, which no valid index
    // equals.
    if (changed && index == voice.engine->m_volumeVariable)
        voice.engine->UpdateGain(voice);
    return true;
}

float Cue::GetVariable(std::uint16_t index) const
{
    return index < m_voice->variables.size() ? m_voice->variables[index] : 0.0f;
}

// ---- SoundBank ----

std::uint16_t SoundBank::GetCueIndex(std::string_view name) const { return IndexByName(m_data.cues, name); }

// The caller must keep the returned Cue for as long as the sound should be heard, because its
// destructor stops the voice.
std::unique_ptr<Cue> SoundBank::Play(std::uint16_t cueIndex)
{
    if (m_engine == nullptr || !m_engine->Ready() || cueIndex >= m_data.cues.size())
        return nullptr;
    auto voice = std::make_shared<CueVoice>();
    voice->engine = m_engine;
    voice->bank = this;
    voice->definition = m_data.cues[cueIndex];
    voice->category = m_cueCategories[cueIndex];
    for (const VariableDefinition& variable : m_engine->m_variables)
        voice->variables.push_back(variable.initial);
    m_engine->m_voices.push_back(voice);
    std::unique_ptr<Cue> cue(new Cue(voice));
    // The result is not needed, as the cue is returned either way: Playing, still Prepared when
    // its wave bank is not ready, so that Cue::Play can try again, or Stopped when no output voice
    // was free.
    m_engine->StartVoice(*voice);
    return cue;
}

void SoundBank::Destroy()
{
    // A second call does nothing, because the first one cleared m_engine.
    if (m_engine != nullptr)
        m_engine->DestroySoundBank(*this, false);
}

// ---- AudioEngine ----

std::unique_ptr<AudioEngine> AudioEngine::Create(std::string* error)
{
    return Create(SelectedAudioBackend(), AudioOutputSettings{}, error);
}

std::unique_ptr<AudioEngine> AudioEngine::Create(AudioBackend backend, const AudioOutputSettings& settings,
                                                 std::string* error)
{
    std::unique_ptr<AudioOutput> output;
    if (backend == AudioBackend::Null) {
        output = CreateNullAudioOutput();
    } else {
        std::string message;
        output = CreateSdlAudioOutput(settings, message);
        if (!output) {
            SetError(error, message);
            return nullptr;
        }
    }
    return std::unique_ptr<AudioEngine>(new AudioEngine(std::move(output)));
}

AudioEngine::AudioEngine(std::unique_ptr<AudioOutput> output) : m_output(std::move(output)) {}

AudioEngine::~AudioEngine() { ShutDown(); }

bool AudioEngine::Initialize(std::vector<std::uint8_t> globalSettings, std::uint32_t lookAheadMilliseconds,
                             AudioNotificationCallback callback, std::string* error)
{
    // ShutDown drops m_output for good, so an engine can be initialised successfully only once.
    // Sound banks and voices rely on this, as they keep indices into m_categories and m_variables.
    if (m_output == nullptr || m_initialized) {
        SetError(error, m_output == nullptr ? "audio engine is shut down" : "audio engine is already initialised");
        return false;
    }
    GlobalSettingsData settings;
    std::string message;
    // Read into a local first, so a failure leaves the engine's own tables untouched and
    // Initialize can be called again.
    if (!globalSettings.empty() && !ReadGlobalSettings(globalSettings, settings, message)) {
        SetError(error, message);
        return false;
    }
    m_categories.clear();
    for (const char* name : kBuiltInCategories)
        m_categories.push_back({name, 1.0f});
    // A known name only changes the volume in place, and new names go to the end, so the built-in
    // categories keep indices 0 and 1. If the settings list Music at 0.5 and then a new name,
    // Music stays at 1 with volume 0.5 and the new one gets index 2.
    for (const CategoryDefinition& category : settings.categories) {
        auto known = std::find_if(m_categories.begin(), m_categories.end(),
                                  [&](const CategoryDefinition& c) { return c.name == category.name; });
        if (known != m_categories.end())
            known->volume = category.volume;
        else if (m_categories.size() < kAudioInvalidIndex)
            m_categories.push_back(category);
    }
    m_variables = std::move(settings.variables);
    // With at most 65535 entries the highest index is 65534, so a real index cannot be mistaken
    // for kAudioInvalidIndex.
    m_variables.resize(std::min<std::size_t>(m_variables.size(), kAudioInvalidIndex));
    m_volumeVariable = IndexByName(m_variables, kVolumeVariable);
    m_lookAhead = lookAheadMilliseconds;
    m_callback = std::move(callback);
    m_initialized = true;
    return true;
}

void AudioEngine::RegisterNotification(AudioNotificationType type)
{
    if (type == AudioNotificationType::WaveBankPrepared)
        m_notifyPrepared = true;
    else if (type == AudioNotificationType::SoundBankDestroyed)
        m_notifyDestroyed = true;
}

void AudioEngine::DoWork()
{
    if (!Ready())
        return;
    for (WaveBank* bank : m_toPrepare) {
        // Set before the notification goes out, so a handler can already play cues from this bank.
        bank->m_prepared = true;
        Queue({AudioNotificationType::WaveBankPrepared, bank, nullptr});
    }
    // Cleared before delivery, because a handler may open another streaming bank, and clearing
    // afterwards would lose it.
    m_toPrepare.clear();
    DeliverQueued();

    // Cues that played out give their voices back even when nobody asks.
    for (const auto& voice : m_voices)
        if (voice->state == kCueStatePlaying && m_output->IsVoiceFinished(voice->outputVoice))
            RetireVoice(*voice);
}

void AudioEngine::ShutDown()
{
    if (m_output == nullptr)
        return;
    // From here on nothing new may start, even from a notification handler.
    m_initialized = false;
    // Each voice is detached before the list is cleared, since Cue objects may outlive the engine
    // and must not call back into it.
    for (const auto& voice : m_voices) {
        if (voice->outputVoice >= 0)
            m_output->StopVoice(voice->outputVoice);
        voice->outputVoice = -1;
        voice->state = kCueStateStopped;
        voice->engine = nullptr;
    }
    m_voices.clear();
    // Notifications queued earlier go out before those of the banks destroyed below.
    DeliverQueued();
    m_destroyedSoundBanks.clear();
    // Each call moves the last bank out of m_soundBanks into m_destroyedSoundBanks, so the list
    // shrinks until it is empty.
    while (!m_soundBanks.empty())
        DestroySoundBank(*m_soundBanks.back(), true);
    m_destroyedSoundBanks.clear();
    // Waves are removed only now that no voice plays them, and while the output still exists.
    for (const auto& bank : m_waveBanks)
        for (int wave : bank->m_outputWaves)
            m_output->RemoveWave(wave);
    m_waveBanks.clear();
    m_toPrepare.clear();
    // A null output marks the engine as shut down: Ready turns false and another ShutDown returns
    // at once.
    m_output.reset();
    m_initialized = false;
    m_callback = nullptr;
}

// Both kinds of bank hand their waves to the output here; a streaming bank differs only in waiting
// for DoWork before it counts as prepared.
WaveBank* AudioEngine::AddWaveBank(WaveBankData data, bool streaming, std::string* error)
{
    auto bank = std::make_unique<WaveBank>();
    std::string message;
    bank->m_outputWaves = m_output->AddWaves(data.waves, message);
    // Fewer handles than waves means that one could not be decoded, so the whole bank is refused.
    if (bank->m_outputWaves.size() != data.waves.size()) {
        SetError(error, "wave bank \"" + data.name + "\": " + message);
        return nullptr;
    }
    bank->m_data = std::move(data);
    bank->m_prepared = !streaming;
    // The engine owns the bank until ShutDown. The pointer stays valid as m_waveBanks grows,
    // because only the unique_ptr moves.
    WaveBank* result = bank.get();
    m_waveBanks.push_back(std::move(bank));
    if (streaming)
        m_toPrepare.push_back(result);
    return result;
}

WaveBank* AudioEngine::CreateInMemoryWaveBank(std::vector<std::uint8_t> bytes, std::string* error)
{
    if (!Ready()) {
        SetError(error, "audio engine is not initialised");
        return nullptr;
    }
    WaveBankData data;
    std::string message;
    if (!ReadWaveBank(bytes, data, message)) {
        SetError(error, message);
        return nullptr;
    }
    return AddWaveBank(std::move(data), false, error);
}

WaveBank* AudioEngine::CreateInMemoryWaveBankFromFile(const std::string& path, std::string* error)
{
    return AddWaveBankFile(path, false, error);
}

WaveBank* AudioEngine::CreateStreamingWaveBank(const std::string& path, std::string* error)
{
    return AddWaveBankFile(path, true, error);
}

WaveBank* AudioEngine::AddWaveBankFile(const std::string& path, bool streaming, std::string* error)
{
    if (!Ready()) {
        SetError(error, "audio engine is not initialised");
        return nullptr;
    }
    // The whole file is read and decoded before this returns, so the mixer
    // thread never waits on the disk, even for a streaming bank.
    std::vector<std::uint8_t> bytes;
    WaveBankData data;
    std::string message;
    if (!ReadBankFile(path, bytes, message) || !ReadWaveBank(bytes, data, message)) {
        SetError(error, message);
        return nullptr;
    }
    return AddWaveBank(std::move(data), streaming, error);
}

SoundBank* AudioEngine::CreateSoundBank(std::span<const std::uint8_t> bytes, std::string* error)
{
    if (!Ready()) {
        SetError(error, "audio engine is not initialised");
        return nullptr;
    }
    auto bank = std::make_unique<SoundBank>();
    std::string message;
    if (!ReadSoundBank(bytes, bank->m_data, message)) {
        SetError(error, message);
        return nullptr;
    }
    // A cue of a category the settings do not know plays as Default.
    for (const CueDefinition& cue : bank->m_data.cues) {
        // Looked up once and kept by cue index, so Play needs no search by name.
        const std::uint16_t category = GetCategory(cue.category);
        bank->m_cueCategories.push_back(category == kAudioInvalidIndex ? 0 : category);
    }
    bank->m_engine = this;
    m_soundBanks.push_back(std::move(bank));
    return m_soundBanks.back().get();
}

std::uint16_t AudioEngine::GetCategory(std::string_view name) const { return IndexByName(m_categories, name); }

bool AudioEngine::SetVolume(std::uint16_t category, float volume)
{
    if (category >= m_categories.size() || !std::isfinite(volume) || volume < 0.0f)
        return false;
    m_categories[category].volume = volume;
    // Voices already started change at once; later ones read the new volume when they start.
    for (const auto& voice : m_voices)
        if (voice->category == category)
            UpdateGain(*voice);
    return true;
}

float AudioEngine::GetVolume(std::uint16_t category) const
{
    return category < m_categories.size() ? m_categories[category].volume : 0.0f;
}

bool AudioEngine::StartVoice(CueVoice& voice)
{
    if (!Ready())
        return false;
    const std::vector<CueWave>& choices = voice.definition.waves;
    // The distribution includes both ends, so three waves give 0 to 2. There must be at least one
    // wave, and a lone one is taken without drawing a random number.
    const CueWave& choice =
        choices[choices.size() == 1 ? 0 : std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_random)];
    // The sound bank refers to wave banks by name and the name is looked up at each start, so a
    // wave bank may be loaded after the sound bank that uses it.
    const std::string& bankName = voice.bank->m_data.waveBanks[choice.waveBank];
    auto bank =
        std::find_if(m_waveBanks.begin(), m_waveBanks.end(), [&](const auto& b) { return b->m_data.name == bankName; });
    if (bank == m_waveBanks.end() || !(*bank)->m_prepared || choice.wave >= (*bank)->m_outputWaves.size())
        return false;  // stays Prepared; a later Play may succeed
    voice.outputVoice =
        m_output->StartVoice((*bank)->m_outputWaves[choice.wave], voice.definition.loop, VoiceGain(voice));
    if (voice.outputVoice < 0) {
        voice.state = kCueStateStopped;  // every voice busy: the cue plays nothing
        return false;
    }
    voice.state = kCueStatePlaying;
    return true;
}

float AudioEngine::VoiceGain(const CueVoice& voice) const
{
    const float variable = m_volumeVariable != kAudioInvalidIndex ? voice.variables[m_volumeVariable] : 1.0f;
    // The factors multiply: a cue at 0.8 in a category at 0.5 with its variable at 1 plays at 0.4.
    return voice.definition.volume * m_categories[voice.category].volume * variable;
}

void AudioEngine::UpdateGain(CueVoice& voice)
{
    if (voice.outputVoice >= 0)
        m_output->SetVoiceGain(voice.outputVoice, VoiceGain(voice));
}

void AudioEngine::ForgetVoice(CueVoice& voice)
{
    RetireVoice(voice);
    // The Cue being destroyed still holds its share, so voice remains valid while the engine's
    // share is erased.
    std::erase_if(m_voices, [&](const auto& v) { return v.get() == &voice; });
}

// Leaves m_voices alone, so callers may use it while looping over that list. Repeating it is
// harmless: with outputVoice at -1, an id that the output may have handed to another cue is not
// stopped.
void AudioEngine::RetireVoice(CueVoice& voice)
{
    if (voice.outputVoice >= 0)
        m_output->StopVoice(voice.outputVoice);
    voice.outputVoice = -1;
    voice.state = kCueStateStopped;
}

void AudioEngine::DestroySoundBank(SoundBank& bank, bool notifyNow)
{
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        CueVoice& voice = **it;
        if (voice.bank != &bank) {
            ++it;
            continue;
        }
        RetireVoice(voice);
        // From here the Cue, if its owner still has it, acts as a stopped cue without reaching for
        // the bank.
        voice.engine = nullptr;
        it = m_voices.erase(it);
    }
    auto owned =
        std::find_if(m_soundBanks.begin(), m_soundBanks.end(), [&](const auto& b) { return b.get() == &bank; });
    if (owned == m_soundBanks.end())
        return;
    bank.m_engine = nullptr;
    // Moved rather than deleted, since the notification carries the bank's address and
    // SoundBank::Destroy may still be running on it.
    m_destroyedSoundBanks.push_back(std::move(*owned));
    m_soundBanks.erase(owned);
    const AudioNotification notification{AudioNotificationType::SoundBankDestroyed, nullptr, &bank};
    if (notifyNow)
        Deliver(notification);
    else
        Queue(notification);
}

void AudioEngine::Queue(const AudioNotification& notification)
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(notification);
}

void AudioEngine::DeliverQueued()
{
    std::vector<AudioNotification> pending;
    {
        // The lock is held only for the swap. A handler may destroy a sound bank, which calls
        // Queue, and locking the same mutex again would deadlock; what it queues waits for the
        // next delivery.
        std::lock_guard<std::mutex> lock(m_queueLock);
        pending.swap(m_queue);
    }
    // The banks destroyed so far outlive the notifications that name them.
    std::vector<std::unique_ptr<SoundBank>> destroyed;
    // These banks are freed on return, while banks destroyed by a handler collect in the emptied
    // member until their own notification is delivered.
    destroyed.swap(m_destroyedSoundBanks);
    for (const AudioNotification& notification : pending)
        Deliver(notification);
}

void AudioEngine::Deliver(const AudioNotification& notification)
{
    // Registration is checked at delivery, and a notification of an unregistered type is dropped,
    // not kept for later.
    const bool registered =
        notification.type == AudioNotificationType::WaveBankPrepared ? m_notifyPrepared : m_notifyDestroyed;
    if (registered && m_callback)
        m_callback(notification);
}

}  // namespace Platform
