#include "game/shared/NamedTexture.h"

#include "game/shared/LocalisedTexture.h"

#include <cstring>

namespace {

// The longest name whose "<name>.tex" fits the file name buffer of the data.
constexpr std::size_t kLongestName = 63;

}  // namespace

Brimsel::SmartPtr<Brimsel::Texture> LoadTextureByName(const char* name)
{
    if (name == nullptr || std::strlen(name) > kLongestName)
        return nullptr;
    return LoadLocalisedTexture((std::string(name) + ".tex").c_str());
}

void NamedTexture::SetName(const char* name)
{
    m_texture = nullptr;
    if (name == nullptr)
        m_name.reset();
    else
        m_name = name;
}

void NamedTexture::Load()
{
    if (m_name && !m_texture)
        m_texture = LoadTextureByName(m_name->c_str());
}
