#include "engine/render/EffectBlock.h"

#include <cstring>

namespace Brimsel {
namespace {

class BlockWriter {
public:
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Text(const std::string& s)
    {
        U32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Annotations(const std::vector<EffectAnnotation>& list)
    {
        U32(static_cast<std::uint32_t>(list.size()));
        for (const EffectAnnotation& a : list) {
            Text(a.name);
            U32(a.isString ? 1 : 0);
            Text(a.value);
        }
    }
    void States(const std::vector<EffectStatePair>& list)
    {
        U32(static_cast<std::uint32_t>(list.size()));
        for (const EffectStatePair& p : list) {
            U32(p.state);
            U32(p.value);
        }
    }
    void Parameter(const EffectParameterInfo& p)
    {
        Text(p.name);
        Text(p.semantic);
        U32(static_cast<std::uint32_t>(p.parameterClass));
        U32(static_cast<std::uint32_t>(p.type));
        U32(p.rows);
        U32(p.columns);
        U32(p.elements);
        U32(p.literal ? 1 : 0);
        Annotations(p.annotations);
        States(p.samplerStates);
        U32(static_cast<std::uint32_t>(p.members.size()));
        for (const EffectParameterInfo& m : p.members)
            Parameter(m);
    }

    std::vector<std::uint8_t> bytes;
};

class BlockReader {
public:
    BlockReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok = true;

    std::uint32_t U32()
    {
        if (!ok || m_size - m_position < 4) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{m_data[m_position + static_cast<std::size_t>(i)]} << (8 * i);
        m_position += 4;
        return v;
    }
    std::string Text()
    {
        const std::uint32_t n = U32();
        if (!ok || m_size - m_position < n) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_data + m_position), n);
        m_position += n;
        return s;
    }
    // A count of records of at least minBytes each that the data can hold.
    std::uint32_t Count(std::size_t minBytes)
    {
        const std::uint32_t n = U32();
        if (ok && std::uint64_t{n} * minBytes > m_size - m_position)
            ok = false;
        return ok ? n : 0;
    }
    std::vector<EffectAnnotation> Annotations()
    {
        std::vector<EffectAnnotation> list(Count(12));
        for (EffectAnnotation& a : list) {
            a.name = Text();
            a.isString = U32() != 0;
            a.value = Text();
        }
        return list;
    }
    std::vector<EffectStatePair> States()
    {
        std::vector<EffectStatePair> list(Count(8));
        for (EffectStatePair& p : list) {
            p.state = U32();
            p.value = U32();
        }
        return list;
    }
    bool Parameter(EffectParameterInfo& p, std::uint32_t depth)
    {
        if (depth > 16) {
            ok = false;
            return false;
        }
        p.name = Text();
        p.semantic = Text();
        p.parameterClass = static_cast<ParameterClass>(U32());
        p.type = static_cast<ParameterType>(U32());
        p.rows = U32();
        p.columns = U32();
        p.elements = U32();
        p.literal = U32() != 0;
        p.annotations = Annotations();
        p.samplerStates = States();
        p.members.resize(Count(44));
        for (EffectParameterInfo& m : p.members)
            if (!Parameter(m, depth + 1))
                return false;
        return ok;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteEffectBlock(const EffectBlockInfo& info)
{
    BlockWriter out;
    out.U32(static_cast<std::uint32_t>(info.techniques.size()));
    for (const EffectTechniqueInfo& t : info.techniques) {
        out.Text(t.name);
        out.Annotations(t.annotations);
        out.U32(static_cast<std::uint32_t>(t.passes.size()));
        for (const EffectPassInfo& p : t.passes) {
            out.Text(p.name);
            out.Annotations(p.annotations);
            out.U32(static_cast<std::uint32_t>(p.inputs.size()));
            for (const EffectInputSemantic& s : p.inputs) {
                out.U32(s.usage);
                out.U32(s.usageIndex);
            }
            out.States(p.states);
            out.Text(p.vertexSource);
            out.Text(p.fragmentSource);
        }
    }
    out.U32(static_cast<std::uint32_t>(info.parameters.size()));
    for (const EffectParameterInfo& p : info.parameters)
        out.Parameter(p);
    return std::move(out.bytes);
}

bool ReadEffectBlock(const std::uint8_t* bytes, std::size_t size, EffectBlockInfo& info)
{
    BlockReader in(bytes, size);
    info = EffectBlockInfo{};
    info.techniques.resize(in.Count(12));
    for (EffectTechniqueInfo& t : info.techniques) {
        t.name = in.Text();
        t.annotations = in.Annotations();
        t.passes.resize(in.Count(24));
        for (EffectPassInfo& p : t.passes) {
            p.name = in.Text();
            p.annotations = in.Annotations();
            p.inputs.resize(in.Count(8));
            for (EffectInputSemantic& s : p.inputs) {
                s.usage = in.U32();
                s.usageIndex = in.U32();
            }
            p.states = in.States();
            p.vertexSource = in.Text();
            p.fragmentSource = in.Text();
        }
    }
    info.parameters.resize(in.Count(44));
    for (EffectParameterInfo& p : info.parameters)
        if (!in.Parameter(p, 0))
            break;
    return in.ok;
}

}  // namespace Brimsel
