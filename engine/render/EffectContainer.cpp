/*
 * Reads and writes a container of named effects, and builds the built-in one from the shader
 * sources and parameter tables held here. Writing nests the output of WriteEffectBlock in each
 * effect as a length-prefixed block; reading hands such a block to CreateFromBlock and then
 * gathers the platform records that follow. The built-in effect goes through the same writer, so a
 * change of layout must be made in writer and reader together.
 */
#include "engine/render/Effect.h"
#include "engine/render/EffectBytes.h"

#include <cstring>

namespace Brimsel {
namespace {

// Written as the bytes 01 02 03 04. Stored in big-endian order it reads as 0x01020304, and the
// mismatch turns swapping on.
constexpr std::uint32_t kByteOrderMarker = 0x04030201u;

// Gives a null pointer once a read has failed, so a half-read effect is not handed out. The sizes
// passed to Count are the fixed words of a record with empty texts: 8 for a block's code and
// length, 12 for a platform record's name length and two list counts.
SmartPtr<Effect> ReadEffect(EffectBytesReader& in)
{
    SmartPtr<Effect> effect(new Effect(in.Text()));
    const std::uint32_t blocks = in.Count(8);
    for (std::uint32_t i = 0; i < blocks && in.ok; ++i) {
        const std::uint8_t* code = in.Bytes(4);
        const std::uint32_t length = in.U32();
        const std::uint8_t* data = in.Bytes(length);
        // A block with another code is passed over, since Bytes has already moved beyond it. A
        // non-null data also proves that code was read, because after one failed read the later
        // ones fail too.
        if (data != nullptr && std::memcmp(code, kEffectBlockCode, 4) == 0)
            effect->CreateFromBlock(data, length);
    }
    const std::uint32_t records = in.Count(12);
    for (std::uint32_t i = 0; i < records && in.ok; ++i) {
        PlatformRecord record;
        record.name = in.Text();
        record.listA.resize(in.Count(12));
        for (auto& entry : record.listA) {
            entry.name = in.Text();
            entry.first = in.U32();
            entry.second = in.U32();
        }
        record.listB.resize(in.Count(8));
        for (auto& entry : record.listB) {
            entry.name = in.Text();
            entry.value = in.U32();
        }
        effect->GetPlatformRecords().push_back(std::move(record));
    }
    return in.ok ? effect : SmartPtr<Effect>();
}

// Uniform names must match the parameters in RigidBodyEntry, with struct members reached as
// Global.ViewMat and Global.ProjMat. The p.z line turns a clip depth of 0 to w into OpenGL's -w to
// w: with w = 1, 0 gives -1, 0.5 gives 0 and 1 gives 1. Output alpha is fixed at 1, so vertex
// alpha does not reach the alpha test.
const char* const kRigidBodyVertexSource = R"(#version 330 core
struct Camera { mat4 ViewMat; mat4 ProjMat; };
uniform Camera Global;
uniform mat4 WorldMat;
uniform vec3 textureOffset;
in vec3 Position;
in vec2 TexCoord0;
in vec4 Diffuse;
out vec2 uv;
out vec4 colour;
void main()
{
    vec4 p = Global.ProjMat * (Global.ViewMat * (WorldMat * vec4(Position, 1.0)));
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    uv = TexCoord0 + textureOffset.xy;
    colour = vec4(Diffuse.rgb, 1.0);
}
)";

// Alpha is rounded to a whole number from 0 to 255 before it is compared, so 0.5 becomes 128. With
// zAlphaFunc 5 and zAlphaRef 1, an alpha of 1/255 is discarded and 2/255 is kept. Function numbers
// outside 1 to 7 let the fragment through.
const char* const kRigidBodyFragmentSource = R"(#version 330 core
uniform sampler2D diffuse;
uniform int zAlphaTest;
uniform int zAlphaFunc;
uniform int zAlphaRef;
in vec2 uv;
in vec4 colour;
out vec4 fragment;
bool Passes(float a)
{
    int value = int(a * 255.0 + 0.5);
    switch (zAlphaFunc) {
    case 1: return false;
    case 2: return value < zAlphaRef;
    case 3: return value == zAlphaRef;
    case 4: return value <= zAlphaRef;
    case 5: return value > zAlphaRef;
    case 6: return value != zAlphaRef;
    case 7: return value >= zAlphaRef;
    default: return true;
    }
}
void main()
{
    vec4 c = colour * texture(diffuse, uv);
    if (zAlphaTest != 0 && !Passes(c.a))
        discard;
    fragment = c;
}
)";

EffectParameterInfo Parameter(const char* name, const char* semantic, ParameterClass parameterClass, ParameterType type,
                              std::uint32_t rows = 1, std::uint32_t columns = 1)
{
    EffectParameterInfo p;
    p.name = name;
    p.semantic = semantic;
    p.parameterClass = parameterClass;
    p.type = type;
    p.rows = rows;
    p.columns = columns;
    return p;
}

EffectContainerEntry RigidBodyEntry()
{
    EffectParameterInfo offset =
        Parameter("textureOffset", "UVWOffset", ParameterClass::Vector, ParameterType::Float, 1, 3);
    EffectParameterInfo texture =
        Parameter("diffuseTexture", "DiffuseMap", ParameterClass::Object, ParameterType::Texture2D);
    EffectParameterInfo sampler = Parameter("diffuse", "", ParameterClass::Object, ParameterType::Sampler2D);
    // The sampler bears the name of the shader's uniform, while the texture is a parameter of its
    // own. This annotation links them by name, so renaming diffuseTexture means changing it here
    // as well.
    sampler.annotations = {EffectAnnotation{"SamplerSettings", true, "diffuseTexture"}};
    EffectParameterInfo view = Parameter("ViewMat", "View", ParameterClass::MatrixRows, ParameterType::Float, 4, 4);
    EffectParameterInfo projection =
        Parameter("ProjMat", "Projection", ParameterClass::MatrixRows, ParameterType::Float, 4, 4);
    EffectParameterInfo global = Parameter("Global", "SceneCamera", ParameterClass::Struct, ParameterType::Void, 0, 0);
    global.members = {view, projection};
    EffectParameterInfo world = Parameter("WorldMat", "World", ParameterClass::MatrixRows, ParameterType::Float, 4, 4);

    EffectPassInfo pass;
    pass.name = "p0";
    pass.inputs = {{0, 0}, {5, 0}, {10, 0}};  // POSITION0, TEXCOORD0, COLOR0
    // Alpha test on, greater than 1, cull clockwise.
    pass.states = {{15, 1}, {25, 5}, {24, 1}, {22, 2}};
    pass.vertexSource = kRigidBodyVertexSource;
    pass.fragmentSource = kRigidBodyFragmentSource;
    EffectTechniqueInfo technique;
    technique.name = "t0";
    // Each key is a semantic with its index, and each value names the vertex element that feeds
    // it. The values for the three pass inputs are also the names of the vertex program's inputs.
    technique.annotations = {{"POSITION0", true, "Position"},
                             {"NORMAL0", true, "Normal"},
                             {"TEXCOORD0", true, "TexCoord0"},
                             {"COLOR0", true, "Diffuse"}};
    technique.passes = {pass};

    EffectContainerEntry entry;
    entry.name = "RigidBody";
    entry.block.techniques = {technique};
    entry.block.parameters = {offset, texture, sampler, global, world};
    entry.platformRecords = {PlatformRecord{"PC-GL33", {}, {}}, PlatformRecord{"Other", {}, {}}};
    return entry;
}

}  // namespace

std::vector<SmartPtr<Effect>> ReadEffectContainer(const std::vector<std::uint8_t>& bytes)
{
    EffectBytesReader in(bytes.data(), bytes.size());
    in.Seek(4);
    // The marker itself is read with swapping still off; the words after it, starting with the
    // effect count, follow the outcome.
    in.swapped = in.U32() != kByteOrderMarker;
    const std::uint32_t count = in.Count(12);
    std::vector<SmartPtr<Effect>> effects;
    for (std::uint32_t i = 0; i < count && in.ok; ++i) {
        SmartPtr<Effect> effect = ReadEffect(in);
        if (effect)
            effects.push_back(effect);
    }
    // All or nothing: one effect that fails to read also drops those read before it.
    return in.ok ? effects : std::vector<SmartPtr<Effect>>();
}

std::vector<std::uint8_t> WriteEffectContainer(const std::vector<EffectContainerEntry>& effects)
{
    EffectBytesWriter out;
    out.Raw("EFCT", 4);
    out.U32(kByteOrderMarker);
    out.U32(static_cast<std::uint32_t>(effects.size()));
    for (const EffectContainerEntry& e : effects) {
        out.Text(e.name);
        out.U32(1);
        out.Raw(kEffectBlockCode, 4);
        // The block is built in its own buffer because its length has to be written ahead of its
        // bytes.
        const std::vector<std::uint8_t> block = WriteEffectBlock(e.block);
        out.U32(static_cast<std::uint32_t>(block.size()));
        out.Raw(block.data(), block.size());
        out.U32(static_cast<std::uint32_t>(e.platformRecords.size()));
        for (const PlatformRecord& r : e.platformRecords) {
            out.Text(r.name);
            out.U32(static_cast<std::uint32_t>(r.listA.size()));
            for (const auto& a : r.listA) {
                out.Text(a.name);
                out.U32(a.first);
                out.U32(a.second);
            }
            out.U32(static_cast<std::uint32_t>(r.listB.size()));
            for (const auto& b : r.listB) {
                out.Text(b.name);
                out.U32(b.value);
            }
        }
    }
    return std::move(out.bytes);
}

const std::vector<std::uint8_t>& DefaultMeshEffect()
{
    // Built on the first call and kept for later ones, so the returned reference stays usable
    // without a copy.
    static const std::vector<std::uint8_t> container = WriteEffectContainer({RigidBodyEntry()});
    return container;
}

}  // namespace Brimsel
