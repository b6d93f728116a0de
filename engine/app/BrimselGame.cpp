/*
 * Keeps the game's version, locale and platform texts together with the numbers derived from the
 * version. The constructor runs SetVersion, so a new game already has consistent version fields.
 * The lifecycle operations have empty bodies here and act only where a derived class overrides
 * them.
 */
#include "engine/app/BrimselGame.h"

#include "engine/app/VersionNumber.h"
#include "engine/render/Texture.h"

#include <cstdio>
#include <cstring>

namespace Brimsel {
namespace {

// Cuts text to capacity - 1 characters and ends it with a zero; null is stored as an empty text.
void CopyText(char* destination, std::size_t capacity, const char* text)
{
    std::snprintf(destination, capacity, "%s", text ? text : "");
}

}  // namespace

BrimselGame::~BrimselGame() = default;

void BrimselGame::SetLogoTexture(const SmartPtr<Texture>& texture) { m_logoTexture = texture; }

SmartPtr<Texture> BrimselGame::GetLogoTexture() const { return m_logoTexture; }

void BrimselGame::ReleaseLogoTexture() { m_logoTexture = SmartPtr<Texture>(); }

BrimselGame::BrimselGame()
{
    SetVersion("1.0.0");
    CopyText(m_locale, sizeof m_locale, "en");
}

// Besides the version fields this resets the command line flag and sets the platform to "PC", so
// SetPlatform and SetCommandLineFlag hold only when called after it.
void BrimselGame::SetVersion(const char* text)
{
    CopyText(m_version, sizeof m_version, text);
    const VersionParts parts = ParseVersionParts(text);
    m_versionMajor = parts.major;
    m_versionMinor = parts.minor;
    m_versionPatch = parts.patch;
    // Built from the parsed parts, not the text: "1.6.1" gives "0001.60.10".
    std::snprintf(m_versionCode, sizeof m_versionCode, "%04i.%02i.%02i", m_versionMajor, m_versionMinor,
                  m_versionPatch);
    m_commandLineFlag = false;
    m_packedVersion = PackVersionParts(parts);
    CopyText(m_platform, sizeof m_platform, "PC");
}

void BrimselGame::SetPlatform(const char* text) { CopyText(m_platform, sizeof m_platform, text); }

void BrimselGame::SetLocale(const char* text) { CopyText(m_locale, sizeof m_locale, text); }

bool BrimselGame::DetectSlowHardware(const char*, const char*) { return false; }

void BrimselGame::MountFileSystems(const char*, const char*) {}
void BrimselGame::CloseControlsAndResetWaves(int) {}
void BrimselGame::Update(float) {}
void BrimselGame::Render(float) {}
void BrimselGame::Init(int, char**) {}
void BrimselGame::Shutdown() {}
void BrimselGame::Suspend() {}
void BrimselGame::Resume() {}
void BrimselGame::NotifyControlsAndSave() {}
bool BrimselGame::Reserved22(int) { return false; }
void BrimselGame::Reserved23(int) {}

}  // namespace Brimsel
