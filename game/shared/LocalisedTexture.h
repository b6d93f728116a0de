#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

#include <string>

// The file a texture name stands for in the current language: the language's
// folder under "textures/" when it has the file, else "textures/<name>";
// empty when no mounted file system has either.
std::string LocalisedTexturePath(const char* name);

// The texture of that name for the current language; null when missing.
Brimsel::SmartPtr<Brimsel::Texture> LoadLocalisedTexture(const char* name);
