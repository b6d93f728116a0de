#pragma once

#include "engine/core/Vector.h"
#include "game/play/powerups/PowerEffect.h"
#include "game/play/powerups/PowerUp.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class TiXmlDocument;
struct PowerSnapshot;

// Holds the power definitions, runs the active powers and standalone
// effects, and keeps the per-frame factors their modifiers write: reset to
// neutral at the start of each update, read by the rest of the frame.
class PowerUpManager {
public:
    static constexpr const char* kFile = "xml/poweruplist.xml";

    static PowerUpManager& GetInstance();

    PowerUpManager() = default;
    PowerUpManager(const PowerUpManager&) = delete;
    PowerUpManager& operator=(const PowerUpManager&) = delete;
    ~PowerUpManager();

    // Reads the power file through the file layer; a missing or broken file
    // leaves no definitions.
    void LoadDefinitions();
    void ReadDefinitions(const TiXmlDocument& document);
    const PowerUp* FindDefinition(std::uint32_t nameHash) const;

    // Starts or restarts a power; null for an unknown name.
    PowerUp* Activate(std::uint32_t nameHash, const Vector3& position, const float* time);
    void Update(float dt);
    void ResetFactors();
    void Clear(bool newGame);
    void CancelTimedPowers();
    bool InstallScoreFilter();
    // The active powers into a save and back. Restored entries are checked
    // against the definitions and their own ranges first.
    void SaveActivePowers(std::vector<PowerSnapshot>& powers) const;
    void LoadActivePowers(const std::vector<PowerSnapshot>& powers, int savedMode);
    int CountPlainTimed() const;
    float GetPlainPowerFraction(float ahead) const;
    bool StartEffect(std::uint32_t nameHash);
    void PreloadTextures();
    void DrawBars() const;
    // Every running power and effect ends, and the definitions go (their
    // textures with them), before the display shuts down.
    void ReleaseAll();

    // A single power of that name runs.
    bool IsSingleActive(std::uint32_t nameHash) const;
    // A bought power of that name is held, for this game or games to come.
    bool OwnsPower(std::uint32_t nameHash) const;
    const std::vector<std::unique_ptr<PowerUp>>& GetActivePowers() const { return m_activePowers; }
    const std::list<PowerEffect>& GetRunningEffects() const { return m_runningEffects; }

    std::map<std::uint32_t, std::unique_ptr<PowerUp>> m_definitions;
    std::vector<std::unique_ptr<PowerUp>> m_activePowers;  // in activation order
    std::map<std::uint32_t, PowerUp*> m_activeSingles;
    std::map<std::uint32_t, PowerEffect> m_effects;
    std::list<PowerEffect> m_runningEffects;
    float m_gameSpeed = 0.0f;
    float m_clockStop = 0.0f;
    float m_clockRate = 0.0f;
    float m_powerDt = 1.0f;
    float m_powerDtApplied = 1.0f;  // the power time factor in use: last frame's powerDt
    std::int32_t m_gainMultiplier = 0;
    std::int32_t m_gainFactor = 0;
    std::int32_t m_lossMultiplier = 0;
    std::int32_t m_lossFactor = 0;

private:
    void Remove(std::size_t index);
};
