#include "engine/app/BrimselGame.h"

#include "engine/resources/Texture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Brimsel {
namespace {

void CopyText(char* destination, std::size_t capacity, const char* text)
{
    std::snprintf(destination, capacity, "%s", text ? text : "");
}

// atoi's reading (leading blanks and a sign, digits up to the first other
// character), but saturating instead of overflowing.
std::int32_t LeadingInteger(const char* text)
{
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A part of exactly one digit counts tenfold; saturates like LeadingInteger.
std::int32_t Tenfold(std::int32_t value)
{
    const std::int64_t scaled = static_cast<std::int64_t>(value) * 10;
    if (scaled > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (scaled < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

}  // namespace

BrimselGame::~BrimselGame() = default;

void BrimselGame::SetLogoTexture(const SmartPtr<Texture>& texture)
{
    m_logoTexture = texture;
}

SmartPtr<Texture> BrimselGame::GetLogoTexture() const
{
    return m_logoTexture;
}

void BrimselGame::ReleaseLogoTexture()
{
    m_logoTexture = SmartPtr<Texture>();
}

BrimselGame::BrimselGame()
{
    SetVersion("1.0.0");
    CopyText(m_locale, sizeof m_locale, "en");
}

void BrimselGame::SetVersion(const char* text)
{
    CopyText(m_version, sizeof m_version, text);
    const char* source = text ? text : "";

    m_versionMajor = LeadingInteger(source);
    m_versionMinor = 0;
    m_versionPatch = 0;

    if (const char* firstDot = std::strchr(source, '.')) {
        const char* minorText = firstDot + 1;
        m_versionMinor = LeadingInteger(minorText);
        const char* secondDot = std::strchr(minorText, '.');
        const std::size_t minorLength =
            secondDot ? static_cast<std::size_t>(secondDot - minorText) : std::strlen(minorText);
        if (minorLength == 1)
            m_versionMinor = Tenfold(m_versionMinor);

        if (secondDot) {
            const char* patchText = secondDot + 1;
            m_versionPatch = LeadingInteger(patchText);
            if (std::strlen(patchText) == 1)
                m_versionPatch = Tenfold(m_versionPatch);
        }
    }

    std::snprintf(m_versionCode, sizeof m_versionCode, "%04i.%02i.%02i", m_versionMajor, m_versionMinor,
                  m_versionPatch);
    m_commandLineFlag = false;
    // Wraps like the 32-bit original for absurd parts instead of overflowing.
    const std::int64_t packed =
        (static_cast<std::int64_t>(m_versionMajor) * 100 + m_versionMinor) * 100 + m_versionPatch;
    m_packedVersion = static_cast<std::int32_t>(static_cast<std::uint32_t>(packed));
    CopyText(m_platform, sizeof m_platform, "PC");
}

void BrimselGame::SetPlatform(const char* text)
{
    CopyText(m_platform, sizeof m_platform, text);
}

void BrimselGame::SetLocale(const char* text)
{
    CopyText(m_locale, sizeof m_locale, text);
}

bool BrimselGame::DetectSlowHardware(const char*, const char*)
{
    return false;
}

void BrimselGame::MountFileSystems(const char*, const char*) {}
void BrimselGame::CloseControlsAndResetWaves(int) {}
void BrimselGame::Update(float) {}
void BrimselGame::Render(float) {}
void BrimselGame::Init(int, char**) {}
void BrimselGame::Shutdown() {}
void BrimselGame::Suspend() {}
void BrimselGame::Resume() {}
void BrimselGame::NotifyControlsAndSave() {}
bool BrimselGame::Reserved22(int)
{
    return false;
}
void BrimselGame::Reserved23(int) {}

}  // namespace Brimsel
