/*
 * Turns an EffectBlockInfo into a flat byte block and back. The write and read helpers come in
 * pairs that must visit the fields in the same order, since the stream holds no field names, only
 * words, length-prefixed texts and counted lists. Techniques with their passes come first, then
 * the parameter tree. Failures gather in the reader's ok flag, which ReadEffectBlock returns at
 * the end.
 */
#include "engine/render/EffectBlock.h"
#include "engine/render/EffectBytes.h"

namespace Brimsel {
namespace {

void WriteAnnotations(EffectBytesWriter& out, const std::vector<EffectAnnotation>& list)
{
    out.U32(static_cast<std::uint32_t>(list.size()));
    for (const EffectAnnotation& a : list) {
        out.Text(a.name);
        out.U32(a.isString ? 1 : 0);
        out.Text(a.value);
    }
}

void WriteStates(EffectBytesWriter& out, const std::vector<EffectStatePair>& list)
{
    out.U32(static_cast<std::uint32_t>(list.size()));
    for (const EffectStatePair& p : list) {
        out.U32(p.state);
        out.U32(p.value);
    }
}

// Fields go out in stream order, not struct order: sampler states precede the members, which come
// last and recurse depth first. Nesting deeper than 16 levels below a top-level parameter can be
// written, but ReadParameter refuses it.
void WriteParameter(EffectBytesWriter& out, const EffectParameterInfo& p)
{
    out.Text(p.name);
    out.Text(p.semantic);
    out.U32(static_cast<std::uint32_t>(p.parameterClass));
    out.U32(static_cast<std::uint32_t>(p.type));
    out.U32(p.rows);
    out.U32(p.columns);
    out.U32(p.elements);
    out.U32(p.literal ? 1 : 0);
    WriteAnnotations(out, p.annotations);
    WriteStates(out, p.samplerStates);
    out.U32(static_cast<std::uint32_t>(p.members.size()));
    for (const EffectParameterInfo& m : p.members)
        WriteParameter(out, m);
}

std::vector<EffectAnnotation> ReadAnnotations(EffectBytesReader& in)
{
    // 12 is the smallest annotation: two empty texts of 4 bytes each plus the flag word. Count
    // uses it to refuse a list the remaining bytes cannot hold before the vector is allocated.
    std::vector<EffectAnnotation> list(in.Count(12));
    for (EffectAnnotation& a : list) {
        a.name = in.Text();
        a.isString = in.U32() != 0;
        a.value = in.Text();
    }
    return list;
}

std::vector<EffectStatePair> ReadStates(EffectBytesReader& in)
{
    std::vector<EffectStatePair> list(in.Count(8));
    for (EffectStatePair& p : list) {
        p.state = in.U32();
        p.value = in.U32();
    }
    return list;
}

bool ReadParameter(EffectBytesReader& in, EffectParameterInfo& p, std::uint32_t depth)
{
    // A nested level can take as little as 44 bytes, so the limit keeps a long chain from
    // exhausting the stack. Top-level parameters start at depth 0; depth 16 still reads, and 17
    // clears ok.
    if (depth > 16) {
        in.ok = false;
        return false;
    }
    p.name = in.Text();
    p.semantic = in.Text();
    p.parameterClass = static_cast<ParameterClass>(in.U32());
    p.type = static_cast<ParameterType>(in.U32());
    p.rows = in.U32();
    p.columns = in.U32();
    p.elements = in.U32();
    p.literal = in.U32() != 0;
    p.annotations = ReadAnnotations(in);
    p.samplerStates = ReadStates(in);
    // 44 is eleven words: two text lengths, six plain fields and three list counts, present even
    // when empty. A field added to WriteParameter changes this figure here and in ReadEffectBlock.
    p.members.resize(in.Count(44));
    for (EffectParameterInfo& m : p.members)
        if (!ReadParameter(in, m, depth + 1))
            return false;
    return in.ok;
}

}  // namespace

std::vector<std::uint8_t> WriteEffectBlock(const EffectBlockInfo& info)
{
    EffectBytesWriter out;
    out.U32(static_cast<std::uint32_t>(info.techniques.size()));
    for (const EffectTechniqueInfo& t : info.techniques) {
        out.Text(t.name);
        WriteAnnotations(out, t.annotations);
        out.U32(static_cast<std::uint32_t>(t.passes.size()));
        for (const EffectPassInfo& p : t.passes) {
            out.Text(p.name);
            WriteAnnotations(out, p.annotations);
            out.U32(static_cast<std::uint32_t>(p.inputs.size()));
            for (const EffectInputSemantic& s : p.inputs) {
                out.U32(s.usage);
                out.U32(s.usageIndex);
            }
            WriteStates(out, p.states);
            out.Text(p.vertexSource);
            out.Text(p.fragmentSource);
        }
    }
    out.U32(static_cast<std::uint32_t>(info.parameters.size()));
    for (const EffectParameterInfo& p : info.parameters)
        WriteParameter(out, p);
    return std::move(out.bytes);
}

// On failure info may hold partly filled entries, so its contents count only when true is
// returned. Bytes left over after the last parameter are not an error.
bool ReadEffectBlock(const std::uint8_t* bytes, std::size_t size, EffectBlockInfo& info)
{
    EffectBytesReader in(bytes, size);
    info = EffectBlockInfo{};
    info.techniques.resize(in.Count(12));
    for (EffectTechniqueInfo& t : info.techniques) {
        t.name = in.Text();
        t.annotations = ReadAnnotations(in);
        t.passes.resize(in.Count(24));
        for (EffectPassInfo& p : t.passes) {
            p.name = in.Text();
            p.annotations = ReadAnnotations(in);
            p.inputs.resize(in.Count(8));
            for (EffectInputSemantic& s : p.inputs) {
                s.usage = in.U32();
                s.usageIndex = in.U32();
            }
            p.states = ReadStates(in);
            p.vertexSource = in.Text();
            p.fragmentSource = in.Text();
        }
    }
    info.parameters.resize(in.Count(44));
    for (EffectParameterInfo& p : info.parameters)
        if (!ReadParameter(in, p, 0))
            break;
    return in.ok;
}

}  // namespace Brimsel
