/*
 * Brings up the audio engine, loads a set of banks into a record and plays cues from it, either as
 * the single music cue or into channels handed in by callers. Init comes first; FindCue then turns
 * a name into a bank and an index for PlayCue and PlayMusic. Engine notices arrive in
 * OnNotification, which sets the record's flags under m_lock, and Update reads those flags to
 * start music that waited for its streaming bank. Shutdown takes everything down and leaves the
 * object ready for another Init.
 */
#include "engine/sound/SoundManagerPC.h"

#include "engine/files/DirectPath.h"
#include "engine/files/FileHandle.h"
#include "platform/audio/AudioEngine.h"

#include <utility>

namespace Brimsel {

namespace {

// The suffix is appended directly, without a separator: "stream.xwb" gives
// "Sound/Win32Project/Win/Zestrelstream.xwb".
std::string BankFileName(const char* suffix) { return std::string(SoundManagerPC::kBankBaseName) + suffix; }

// The global settings come through the file systems; empty when missing.
std::vector<std::uint8_t> ReadGlobalSettings()
{
    FileHandle file(BankFileName(".xgs").c_str());
    if (!file.ReadAll() || file.GetData() == nullptr)
        return {};
    return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetLength());
}

// The other banks are loose files: the file systems only say whether the name
// exists, and the file is then opened straight from disk. False when it
// does not exist there, so a bank found only in the archive counts as missing.
bool FindLooseBank(const std::string& name, std::string& diskPath)
{
    return FileHandle::Exists(name.c_str()) && ResolveDirectPath(nullptr, name.c_str(), diskPath);
}

}  // namespace

SoundManagerPC& SoundManagerPC::GetInstance()
{
    static SoundManagerPC instance;
    return instance;
}

SoundManagerPC::SoundManagerPC() : m_musicChannel(std::make_unique<BrimselSoundPC>()) {}

SoundManagerPC::~SoundManagerPC() { Shutdown(); }

bool SoundManagerPC::Init()
{
    if (m_engine)
        return true;
    // Shutdown drops the music channel, so an Init after it has to create a new one.
    if (!m_musicChannel)
        m_musicChannel = std::make_unique<BrimselSoundPC>();
    m_engine = Platform::AudioEngine::Create();
    if (!m_engine)
        return false;
    auto callback = [this](const Platform::AudioNotification& notification) { OnNotification(notification); };
    // Damaged settings are treated as missing ones: the game keeps its sound.
    if (!m_engine->Initialize(ReadGlobalSettings(), kLookAheadMilliseconds, callback) &&
        !m_engine->Initialize({}, kLookAheadMilliseconds, callback)) {
        m_engine.reset();
        return false;
    }
    m_engine->RegisterNotification(Platform::AudioNotificationType::WaveBankPrepared);
    m_engine->RegisterNotification(Platform::AudioNotificationType::SoundBankDestroyed);
    auto record = std::make_unique<SoundBankRecord>();
    // The result is not checked: the record joins the list even when banks are missing, and Init
    // still succeeds. FindCue passes over records without a sound bank, so such names are simply
    // not found.
    LoadBanks(*record);
    m_banks.PushBack(std::move(record));
    return true;
}

// Opens the in-memory wave bank, then the streaming one, then the sound bank. Only the streaming
// bank is optional. On an early return the record keeps the banks opened so far.
bool SoundManagerPC::LoadBanks(SoundBankRecord& record)
{
    if (!m_engine)
        return false;
    std::string path;
    if (!FindLooseBank(BankFileName(".xwb"), path))
        return false;
    record.inMemoryWaveBank = m_engine->CreateInMemoryWaveBankFromFile(path);
    if (record.inMemoryWaveBank == nullptr)
        return false;

    if (FindLooseBank(BankFileName("stream.xwb"), path))
        record.streamingWaveBank = m_engine->CreateStreamingWaveBank(path);

    if (!FindLooseBank(BankFileName(".xsb"), path))
        return false;
    // The bytes live in a heap-allocated vector, so moving the pointer into the record below does
    // not move them, and an address taken from them while creating the sound bank stays valid.
    auto data = std::make_unique<std::vector<std::uint8_t>>();
    std::string error;
    if (!Platform::ReadBankFile(path, *data, error))
        return false;
    record.soundBank = m_engine->CreateSoundBank(*data);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        record.soundBankData = std::move(data);
    }
    return record.soundBank != nullptr;
}

// Writes bank and index only when it returns true; on false the caller's values are untouched.
bool SoundManagerPC::FindCue(const char* name, Platform::SoundBank*& bank, std::uint16_t& index) const
{
    if (name == nullptr)
        return false;
    for (const auto& record : m_banks) {
        if (record->soundBank == nullptr)
            continue;
        const std::uint16_t found = record->soundBank->GetCueIndex(name);
        if (found != kNoCue) {
            bank = record->soundBank;
            index = found;
            return true;
        }
    }
    return false;
}

void SoundManagerPC::PlayCue(BrimselSoundPC* channel, const char* name)
{
    if (channel == nullptr)
        return;
    Platform::SoundBank* bank = nullptr;
    std::uint16_t index = kNoCue;
    // Assigning the new cue destroys the one the channel held before, so a channel never carries
    // two cues.
    if (FindCue(name, bank, index))
        channel->cue = bank->Play(index);
    else
        channel->cue.reset();
}

void SoundManagerPC::SetCueVolume(BrimselSoundPC* channel, float volume)
{
    if (!m_engine || channel == nullptr || !channel->cue || channel->cue->GetState() != Platform::kCueStatePlaying)
        return;
    const std::uint16_t variable = m_engine->GetVolumeVariable();
    if (variable != Platform::kAudioInvalidIndex)
        channel->cue->SetVariable(variable, volume);
}

void SoundManagerPC::PlayMusic(const char* name)
{
    Platform::SoundBank* bank = nullptr;
    std::uint16_t index = kNoCue;
    if (FindCue(name, bank, index))
        StartMusic(bank, index);
}

void SoundManagerPC::StartMusic(Platform::SoundBank* bank, std::uint16_t index)
{
    // A null bank is resolved before the comparison below, so asking for the current track by null
    // bank also counts as the same music. That early return leaves the cue untouched: a paused
    // track stays paused.
    if (bank == nullptr && !m_banks.IsEmpty())
        bank = (*m_banks.begin())->soundBank;
    if (bank == m_musicSoundBank && index == m_musicCueIndex)
        return;
    if (m_musicChannel)
        m_musicChannel->cue.reset();  // destroying the cue stops it
    m_musicSoundBank = bank;
    m_musicCueIndex = index;
    if (bank != nullptr && m_musicChannel)
        m_musicChannel->cue = bank->Play(index);
}

void SoundManagerPC::PauseMusic()
{
    if (m_musicChannel && m_musicChannel->cue)
        m_musicChannel->cue->Pause(true);
}

void SoundManagerPC::ResumeMusic()
{
    if (m_musicChannel && m_musicChannel->cue)
        m_musicChannel->cue->Pause(false);
}

// Starts waiting music one Update later than the notice. Suppose the notice sets both flags before
// the first Update: that call sees justPrepared, skips the record and clears the flag. The second
// call finds prepared alone and calls Play if the cue is not playing.
void SoundManagerPC::Update(float)
{
    for (const auto& record : m_banks) {
        bool prepared = false;
        bool justPrepared = false;
        {
            // The flags are copied so that the lock is released before the cue is touched.
            // OnNotification takes the same non-recursive mutex, so a notice raised on this thread
            // during an engine call would deadlock if it were still held.
            std::lock_guard<std::mutex> lock(m_lock);
            prepared = record->prepared != 0;
            justPrepared = record->justPrepared != 0;
        }
        if (record->soundBank != m_musicSoundBank || justPrepared || !prepared)
            continue;
        Platform::Cue* music = m_musicChannel ? m_musicChannel->cue.get() : nullptr;
        if (music != nullptr && music->GetState() != Platform::kCueStatePlaying)
            music->Play();
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& record : m_banks)
            record->justPrepared = 0;
    }
    if (m_engine)
        m_engine->DoWork();
}

// The order matters. The music cue goes while its engine still exists, and the records outlive the
// engine's shut-down, because destruction notices look them up in m_banks. The loop then frees the
// bytes of banks for which no notice came.
void SoundManagerPC::Shutdown()
{
    m_musicChannel.reset();
    if (m_engine) {
        m_engine->ShutDown();
        m_engine.reset();
    }
    for (const auto& record : m_banks)
        FreeSoundBankData(*record);
    m_banks.Clear();
    m_musicSoundBank = nullptr;
    m_musicCueIndex = kNoCue;
}

bool SoundManagerPC::SetCategoryVolume(const char* category, float volume)
{
    if (!m_engine || category == nullptr)
        return false;
    return m_engine->SetVolume(m_engine->GetCategory(category), volume);
}

float SoundManagerPC::GetCategoryVolume(const char* category) const
{
    // Real results come from the engine, so callers must test for -1 before using the value as a
    // volume.
    if (!m_engine || category == nullptr)
        return -1.0f;
    const std::uint16_t index = m_engine->GetCategory(category);
    if (index == Platform::kAudioInvalidIndex)
        return -1.0f;
    return m_engine->GetVolume(index);
}

void SoundManagerPC::SetMusicVolume(float volume)
{
    // The value is stored whether or not the engine accepts it, so GetMusicVolume reports the
    // player's choice even without sound. SetSoundEffectVolume does the same.
    m_musicVolume = volume;
    SetCategoryVolume("Music", volume);
}

void SoundManagerPC::SetSoundEffectVolume(float volume)
{
    m_soundEffectVolume = volume;
    SetCategoryVolume("Default", volume);
}

void SoundManagerPC::OnNotification(const Platform::AudioNotification& notification)
{
    if (notification.type == Platform::AudioNotificationType::WaveBankPrepared) {
        for (const auto& record : m_banks) {
            // A notice names only the bank, so the record is found by comparing pointers. A record
            // without a streaming bank holds null here.
            if (record->streamingWaveBank != notification.waveBank)
                continue;
            std::lock_guard<std::mutex> lock(m_lock);
            record->prepared = 1;
            record->justPrepared = 1;
        }
    } else if (notification.type == Platform::AudioNotificationType::SoundBankDestroyed) {
        for (const auto& record : m_banks) {
            if (record->soundBank != notification.soundBank)
                continue;
            // FreeSoundBankData locks m_lock itself, so it must not be called with the lock held.
            FreeSoundBankData(*record);
            // The engine frees the bank after this notice; nothing may reach it.
            record->soundBank = nullptr;
        }
    }
}

void SoundManagerPC::FreeSoundBankData(SoundBankRecord& record)
{
    // Declared outside the locked block so that the bytes are freed after the lock is released.
    // The swap leaves null in the record, so a second call finds nothing to free.
    std::unique_ptr<std::vector<std::uint8_t>> taken;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        taken.swap(record.soundBankData);
    }
}

}  // namespace Brimsel
