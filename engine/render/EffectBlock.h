#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brimsel {

// Parameter classes and types, numbered as the classic effect framework does.
enum class ParameterClass : std::uint32_t { Scalar = 0, Vector, MatrixRows, MatrixColumns, Object, Struct };
enum class ParameterType : std::uint32_t {
    Void = 0,
    Bool,
    Int,
    Float,
    String,
    Texture,
    Texture1D,
    Texture2D,
    Texture3D,
    TextureCube,
    Sampler,
    Sampler1D,
    Sampler2D,
    Sampler3D,
    SamplerCube
};

struct EffectAnnotation {
    std::string name;
    bool isString = true;
    std::string value;
};

struct EffectStatePair {
    std::uint32_t state = 0;  // classic render-state (or sampler-state) number
    std::uint32_t value = 0;
};

struct EffectParameterInfo {
    std::string name;
    std::string semantic;
    ParameterClass parameterClass = ParameterClass::Scalar;
    ParameterType type = ParameterType::Float;
    std::uint32_t rows = 1;
    std::uint32_t columns = 1;
    std::uint32_t elements = 0;  // 0 for a non-array
    bool literal = false;
    std::vector<EffectAnnotation> annotations;
    std::vector<EffectParameterInfo> members;  // of a struct
    std::vector<EffectStatePair> samplerStates;
};

struct EffectInputSemantic {
    std::uint32_t usage = 0;
    std::uint32_t usageIndex = 0;
};

struct EffectPassInfo {
    std::string name;
    std::vector<EffectAnnotation> annotations;
    std::vector<EffectInputSemantic> inputs;  // in the order the vertex program declares them
    std::vector<EffectStatePair> states;
    std::string vertexSource;  // GLSL 330
    std::string fragmentSource;  // GLSL 330
};

struct EffectTechniqueInfo {
    std::string name;
    std::vector<EffectAnnotation> annotations;
    std::vector<EffectPassInfo> passes;
};

// What our own effect block carries: the programs and the reflection the
// engine binds by name.
struct EffectBlockInfo {
    std::vector<EffectTechniqueInfo> techniques;
    std::vector<EffectParameterInfo> parameters;
};

// The block's four-character code in the container.
constexpr char kEffectBlockCode[5] = "GL33";

std::vector<std::uint8_t> WriteEffectBlock(const EffectBlockInfo& info);
// False for a block whose counts or lengths run past its end.
bool ReadEffectBlock(const std::uint8_t* bytes, std::size_t size, EffectBlockInfo& info);

}  // namespace Brimsel
