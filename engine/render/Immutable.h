#pragma once

#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"

#include <string>
#include <string_view>

namespace Brimsel {

// A shared, never-changing byte string: the names of vertex elements, effect
// parameters and effect properties.
class Immutable final : public ReferenceCounter {
public:
    explicit Immutable(std::string_view text) : m_text(text) {}

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

using ImmutableName = SmartPtr<Immutable>;

ImmutableName MakeImmutable(std::string_view text);

// The same node, or equal bytes (case-sensitive). Two nulls match.
bool NamesMatch(const Immutable* a, const Immutable* b);
inline bool NamesMatch(const ImmutableName& a, const ImmutableName& b) { return NamesMatch(a.Get(), b.Get()); }
// A null name matches no text.
bool NameIs(const Immutable* name, std::string_view text);

// The element names every part of the engine shares.
struct ElementNames {
    ImmutableName position, normal, tangent, binormal, texCoord0, boneIndices, boneWeights, ambient, diffuse;
};
const ElementNames& GetElementNames();

}  // namespace Brimsel
