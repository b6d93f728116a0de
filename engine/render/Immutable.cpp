/*
 * Builds shared text nodes and compares them by address first, then by bytes. MakeImmutable pools
 * nothing, so equal texts may sit in different nodes and an address test alone can't prove a
 * mismatch.
 */
#include "engine/render/Immutable.h"

namespace Brimsel {

ImmutableName MakeImmutable(std::string_view text) { return ImmutableName(new Immutable(text)); }

bool NamesMatch(const Immutable* a, const Immutable* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return a->GetText() == b->GetText();
}

bool NameIs(const Immutable* name, std::string_view text) { return name != nullptr && name->GetText() == text; }

const ElementNames& GetElementNames()
{
    // Built once, on the first call; the initialisers must keep the field order of ElementNames.
    static const ElementNames names{
        MakeImmutable("Position"),    MakeImmutable("Normal"),    MakeImmutable("Tangent"),
        MakeImmutable("Binormal"),    MakeImmutable("TexCoord0"), MakeImmutable("BoneIndices"),
        MakeImmutable("BoneWeights"), MakeImmutable("Ambient"),   MakeImmutable("Diffuse")};
    return names;
}

}  // namespace Brimsel
