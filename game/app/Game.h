#pragma once

#include "engine/app/BrimselGame.h"

// The game's application object; exactly one exists, made by GetGame.
class Game final : public Brimsel::BrimselGame {
public:
    Game() = default;

    bool DetectSlowHardware(const char* model, const char* osVersion) override;
    float GetContentScale() const override { return 2.0f; }
    // No social service exists on this platform, so no key or secret is kept.
    const char* GetSocialServiceProductKey() const override { return nullptr; }
    const char* GetSocialServiceProductSecret() const override { return nullptr; }
    const char* GetTitle() const override { return "Zestrel"; }
    const char* GetShortCode() const override { return "FIX!"; }
    void MountFileSystems(const char* baseRoot, const char* saveRoot) override;
    void CloseControlsAndResetWaves(int unused) override;
    void Update(float dt) override;
    void Render(float dt) override;
    void Init(int argc, char** argv) override;
    void Shutdown() override;
    void Suspend() override;
    void Resume() override;
    const char* GetDefaultVersion() const override { return "1.6.1"; }
    void NotifyControlsAndSave() override;

    bool IsSlowHardware() const { return m_slowHardware; }
    void SetSlowHardware(bool slow) { m_slowHardware = slow; }

private:
    bool m_slowHardware = false;
};

// The one Game, created on first use.
Game* GetGame();
// Frees the Game; the next GetGame makes a new one.
void DestroyGame();

// The maker logo the game keeps, loaded from "TL_logo.tex" on first use.
Brimsel::SmartPtr<Brimsel::Texture> GetOrLoadLogoTexture();

// The main routine: set up, run frames until the quit message, shut down.
int GameMain();

// Set-up and tear-down steps run by Game::Init and Game::Shutdown.
void SetUpGame();
void TearDownGame();
