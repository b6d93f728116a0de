#pragma once

#include "engine/core/SmartPtr.h"

#include <cstdint>

namespace Brimsel {

class Texture;

// The engine's application base: version, locale and platform texts, and the
// virtual operations the main routine and the window call.
class BrimselGame {
public:
    static constexpr int kTextLength = 64;
    static constexpr int kLocaleLength = 32;

    BrimselGame();
    virtual ~BrimselGame();
    BrimselGame(const BrimselGame&) = delete;
    BrimselGame& operator=(const BrimselGame&) = delete;

    virtual const char* GetVersion() const { return m_version; }
    virtual bool GetCommandLineFlag() const { return m_commandLineFlag; }
    virtual bool DetectSlowHardware(const char* model, const char* osVersion);
    virtual float GetContentScale() const { return 1.0f; }
    virtual const char* GetSocialServiceProductKey() const { return nullptr; }
    virtual const char* GetSocialServiceProductSecret() const { return nullptr; }
    virtual const char* GetTitle() const { return nullptr; }
    virtual const char* GetShortCode() const { return nullptr; }
    virtual bool Reserved8() { return false; }
    virtual void MountFileSystems(const char* baseRoot, const char* saveRoot);
    virtual void CloseControlsAndResetWaves(int unused);
    virtual void Update(float dt);
    virtual void Render(float dt);
    virtual void Init(int argc, char** argv);
    virtual void Shutdown();
    virtual void Suspend();
    virtual void Resume();
    virtual const char* GetDefaultVersion() const { return "1.0.0"; }
    virtual void NotifyControlsAndSave();
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void SetLocale(const char* text);
    virtual bool Reserved22(int value);
    virtual void Reserved23(int value);
    // The maker logo kept for the start-up logo; the new reference is taken
    // before the old one is dropped.
    virtual void SetLogoTexture(const SmartPtr<Texture>& texture);
    virtual SmartPtr<Texture> GetLogoTexture() const;
    void ReleaseLogoTexture();

    // Parses a version text such as "1.6.1"; a one-digit minor or patch part
    // counts tenfold, so "1.6.1" and "1.60.10" are the same version.
    void SetVersion(const char* text);
    void SetPlatform(const char* text);
    void SetCommandLineFlag(bool flag) { m_commandLineFlag = flag; }

    const char* GetVersionCode() const { return m_versionCode; }
    const char* GetLocale() const { return m_locale; }
    const char* GetPlatform() const { return m_platform; }
    std::int32_t GetPackedVersion() const { return m_packedVersion; }
    std::int32_t GetVersionMajor() const { return m_versionMajor; }
    std::int32_t GetVersionMinor() const { return m_versionMinor; }
    std::int32_t GetVersionPatch() const { return m_versionPatch; }

private:
    char m_version[kTextLength] = {};
    char m_versionCode[kTextLength] = {};
    char m_locale[kLocaleLength] = {};
    std::int32_t m_packedVersion = 0;
    std::int32_t m_versionMajor = 0;
    std::int32_t m_versionMinor = 0;
    std::int32_t m_versionPatch = 0;
    char m_platform[kTextLength] = {};
    bool m_commandLineFlag = false;
    SmartPtr<Texture> m_logoTexture;
};

}  // namespace Brimsel
