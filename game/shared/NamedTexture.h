#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

#include <optional>
#include <string>

// The texture of the file "<name>.tex" in the current language; null for a
// null name, a missing file, or a name of more than 63 characters (which
// would not name the file it says).
Brimsel::SmartPtr<Brimsel::Texture> LoadTextureByName(const char* name);

// A texture named in the data and loaded when first needed.
class NamedTexture {
public:
    NamedTexture() = default;
    // A copy shares the texture and has its own copy of the name.
    NamedTexture(const NamedTexture&) = default;
    NamedTexture& operator=(const NamedTexture&) = default;

    // Drops the texture; a null name leaves no name.
    void SetName(const char* name);
    // Loads the named texture unless it is loaded already.
    void Load();

    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }
    Brimsel::Texture* GetTexture() const { return m_texture.Get(); }

private:
    Brimsel::SmartPtr<Brimsel::Texture> m_texture;
    std::optional<std::string> m_name;
};
