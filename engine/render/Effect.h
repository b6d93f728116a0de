#pragma once

#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/EffectBlock.h"
#include "engine/render/EffectPropertyList.h"
#include "engine/render/Immutable.h"
#include "platform/gfx/Resources.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class GraphicsDevice;
class ShaderProgram;
}  // namespace Platform

namespace Brimsel {

// Input usages of a vertex program, numbered as the classic declaration usages.
enum class DeclUsage : std::uint32_t {
    Position = 0,
    BlendWeight,
    BlendIndices,
    Normal,
    PSize,
    TexCoord,
    Tangent,
    Binormal,
    TessFactor,
    PositionT,
    Color,
    Fog,
    Depth,
    Sample
};

// The device usage a program input is fed from; none for usages the device has no attribute for.
std::optional<Platform::DeclUsage> ToDeviceUsage(DeclUsage usage);

struct ParameterDescriptor {
    ImmutableName name;
    ParameterKind kind = ParameterKind::Float;
    std::uint32_t elementCount = 1;
    // The effect's slot of the value; for a sampler, the texture it samples.
    std::uint32_t handle = 0;
    std::uint32_t reserved = 0;
};

struct PassInput {
    ImmutableName elementName;  // null when no annotation names the input
    std::uint32_t reserved = 0;
    DeclUsage usage = DeclUsage::Position;
    std::uint32_t usageIndex = 0;
};

struct PlatformRecord {
    struct NamedPair {
        std::string name;
        std::uint32_t first = 0;
        std::uint32_t second = 0;
    };
    struct NamedValue {
        std::string name;
        std::uint32_t value = 0;
    };
    std::string name;
    std::vector<NamedPair> listA;
    std::vector<NamedValue> listB;
};

// The usage of a semantic name such as "TEXCOORD1"; false for other texts.
bool ParseSemanticName(const std::string& text, DeclUsage& usage, std::uint32_t& usageIndex);

class Effect_PC {
public:
    virtual ~Effect_PC() = default;

    // Reads our effect block: the first technique's passes and inputs, and
    // the parameters. A block that does not read leaves the effect empty.
    void CreateFromBlock(const std::uint8_t* bytes, std::size_t size);
    const EffectBlockInfo& GetBlock() const { return m_block; }
    // The passes of the chosen technique, with their programs and states.
    const EffectTechniqueInfo* GetTechnique() const { return m_technique; }

    // One frame's use of the effect: Begin, then per pass BeginPass,
    // CommitChanges and EndPass, then End. False when it cannot draw (a
    // pass program that does not build). BeginPass runs the pass's program
    // with the values set so far and leaves its states in force.
    bool Begin();
    void BeginPass(std::uint32_t pass);
    void CommitChanges() {}
    void EndPass() {}
    void End();

    // The bytes last sent to a parameter slot, and its texture.
    void SetValue(std::uint32_t handle, const void* data, std::uint32_t byteCount);
    void SetTextureValue(std::uint32_t handle, const TextureRef& texture);
    const std::vector<std::uint8_t>& GetValue(std::uint32_t handle) const;
    TextureRef GetTextureValue(std::uint32_t handle) const;

    std::uint32_t GetPassCount() const { return static_cast<std::uint32_t>(m_passInputs.size()); }
    const std::vector<PassInput>& GetPassInputs(std::uint32_t pass) const { return m_passInputs[pass]; }
    const std::vector<ParameterDescriptor>& GetParameterDescriptors() const { return m_descriptors; }
    bool IsValid() const { return m_valid; }
    std::uint32_t GetActivePass() const { return m_activePass; }

protected:
    void BuildPassInputs(const EffectTechniqueInfo& technique);
    void EnumerateParameters(const std::vector<EffectParameterInfo>& parameters, const std::string& prefix,
                             std::uint32_t& nextHandle);

    struct ParameterValue {
        std::vector<std::uint8_t> bytes;
        TextureRef texture;
        bool isTexture = false;
        bool hasTexture = false;
        // Where the value goes in the pass programs: the uniform's name
        // ("Struct.member") and layout; empty for values no program reads.
        std::string uniform;
        std::uint32_t uniformType = 0;
    };

    void NameUniforms(const std::vector<EffectParameterInfo>& parameters, const std::string& prefix,
                      std::uint32_t& nextHandle);
    bool PreparePrograms(Platform::GraphicsDevice& device);
    void UploadValues(Platform::GraphicsDevice& device, Platform::ShaderProgram& program) const;

    bool m_valid = false;
    std::vector<std::vector<PassInput>> m_passInputs;
    std::vector<ParameterDescriptor> m_descriptors;
    std::vector<ParameterValue> m_values;
    bool m_begun = false;
    std::uint32_t m_activePass = 0;
    EffectBlockInfo m_block;
    const EffectTechniqueInfo* m_technique = nullptr;
    std::vector<std::shared_ptr<Platform::ShaderProgram>> m_programs;
    const Platform::GraphicsDevice* m_programDevice = nullptr;
};

// One effect: the inputs of each pass with the vertex element names that
// feed them, and its parameters with their kinds.
class Effect final : public Effect_PC, public ReferenceCounter {
public:
    explicit Effect(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }

    // Builders for a reflected effect: passes and parameters in order.
    void AddPass(std::vector<PassInput> inputs);
    // The new parameter's handle.
    std::uint32_t AddParameter(std::string_view name, ParameterKind kind, std::uint32_t elementCount = 1);
    void SetValid(bool valid) { m_valid = valid; }

    std::vector<PlatformRecord>& GetPlatformRecords() { return m_platformRecords; }

private:
    std::vector<PlatformRecord> m_platformRecords;
    std::string m_name;
};

// The effects of an "EFCT" container; empty for a container that does not read.
std::vector<SmartPtr<Effect>> ReadEffectContainer(const std::vector<std::uint8_t>& bytes);

struct EffectContainerEntry {
    std::string name;
    EffectBlockInfo block;
    std::vector<PlatformRecord> platformRecords;
};
std::vector<std::uint8_t> WriteEffectContainer(const std::vector<EffectContainerEntry>& effects);

// The built-in container: one effect, "RigidBody".
const std::vector<std::uint8_t>& DefaultMeshEffect();

// The effects a geometry may draw with, and their merged parameters.
class EffectGroup final : public ReferenceCounter {
public:
    struct Parameter {
        ImmutableName name;
        ParameterKind kind;
        std::uint32_t elementCount;
    };

    EffectGroup() = default;
    explicit EffectGroup(const std::vector<SmartPtr<Effect>>& effects);

    void AddEffect(const SmartPtr<Effect>& effect);

    const std::vector<SmartPtr<Effect>>& GetEffects() const { return m_effects; }
    const std::vector<Parameter>& GetParameters() const { return m_parameters; }
    std::vector<PropertySpec> GetParameterSpecs() const;

private:
    std::vector<Parameter> m_parameters;
    std::vector<SmartPtr<Effect>> m_effects;
};

// The one group every mesh draws with; built on first use.
SmartPtr<EffectGroup> GetDefaultEffectGroup();

}  // namespace Brimsel
