#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/Texture.h"
#include "game/play/particles/Particle.h"
#include "game/play/particles/ParticleDefinitions.h"
#include "game/play/particles/ParticleEmitter.h"

#include <array>
#include <cstdint>
#include <vector>

// Runs every particle effect: fixed pools of particles and emitters over the
// templates of "particles/particles.xml". Game code creates an emitter by the
// name hash of its effect, steers it and releases it; particles outlive
// their emitter. Nothing is allocated after LoadDefinitions.
class ParticleManager {
public:
    static constexpr std::size_t kParticleSlots = 1024;  // slot 0 is never used
    static constexpr std::size_t kEmitterSlots = 120;

    static ParticleManager& GetInstance();

    ParticleManager();
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Reads "particles/particles.xml" and the textures its templates name.
    void LoadDefinitions();
    // As LoadDefinitions, with definitions already read.
    void SetDefinitions(ParticleDefinitions definitions);
    bool HasEmitterTemplate(std::uint32_t nameHash) const;

    // Null when at most one emitter is free or no effect has that name.
    ParticleEmitter* CreateEmitter(std::uint32_t nameHash);
    // Its particles live on; the owner's pointer is cleared. Returns 0.
    int ReleaseEmitter(ParticleEmitter* emitter);
    // Every emitter released and every particle gone.
    void ReleaseAll();
    void Shutdown();

    void UpdateEmitters(float dt, bool paused);
    // Ages, moves and draws the particles of the templates of this pass.
    void Render(float dt, bool paused, int pass);

    // The repulsion point; a radius of 0 is none.
    void SetPush(const Vector3& centre, float radius);

    int GetDrawnCount() const { return m_drawnCount; }
    int CountLiveParticles() const;
    int CountLiveEmitters() const;
    // The live particles of a template, newest first.
    std::vector<const Particle*> LiveParticles(std::size_t templateIndex) const;
    const ParticleDefinitions& GetDefinitions() const { return m_definitions; }

private:
    void BuildPools();
    void UpdateEmitter(ParticleEmitter& emitter, float dt);
    void EmitParticles(ParticleEmitter& emitter, const ParticleSet& set, std::int64_t count);
    void EmitParticle(ParticleEmitter& emitter, const ParticleSet& set);
    // False when the particle has come to its end.
    bool StepParticle(Particle& particle, const ParticleTemplate& t, float dt, bool paused, float& drawnAngle);
    void AppendQuad(const Particle& particle, const ParticleTemplate& t, float drawnAngle);
    void ReturnEmitter(ParticleEmitter* emitter);

    float m_pushRadius = 0.0f;
    Vector3 m_pushCentre;
    std::array<Particle, kParticleSlots> m_particles;
    std::uint16_t m_freeHead = 0;
    int m_drawnCount = 0;
    ParticleEmitter* m_activeEmitters = nullptr;
    ParticleDefinitions m_definitions;
    std::vector<Brimsel::SmartPtr<Brimsel::Texture>> m_textures;  // one per template
    std::array<ParticleEmitter, kEmitterSlots> m_emitters;
    std::array<ParticleEmitter*, kEmitterSlots> m_freeEmitters{};
    std::size_t m_freeEmitterCount = 0;
    std::vector<ImmediateVertex> m_vertices;  // one template's quads, room for every particle
    std::size_t m_vertexCount = 0;
};
