// The particle definitions: loaded through the file layer, then every
// template and emitter used, each emitter looked up by name and each set's
// template reached through it.
#include "game/play/particles/ParticleDefinitions.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile(ParticleDefinitions::kFile, {data, size});
    ParticleDefinitions definitions;
    definitions.Load();
    for (const ParticleTemplate& particle : definitions.templates) {
        Fuzz::Use(particle.textureFile);
        Fuzz::Use(particle.nameHash + particle.useDepth + particle.angleMin + particle.angleMax);
        Fuzz::Use(particle.life + particle.aspect + particle.gridLockX + particle.rotateOffsetMax);
        Fuzz::Use(particle.colourStartMin);
        Fuzz::Use(particle.colourEndMax);
    }
    for (const EmitterTemplate& emitter : definitions.emitters) {
        Fuzz::Use(definitions.FindEmitter(emitter.nameHash) != nullptr);
        Fuzz::Use(emitter.life);
        for (const ParticleSet& set : emitter.sets) {
            Fuzz::Use(definitions.templates.at(set.templateIndex).type);
            Fuzz::Use(set.start + set.stop + set.perSec + set.init);
            Fuzz::Use(set.velocityMin);
            Fuzz::Use(set.velocityMax);
        }
    }
    return 0;
}
