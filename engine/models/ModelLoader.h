#pragma once

#include "engine/core/HashedString.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/EffectPropertyList.h"
#include "engine/render/ModelTexture.h"

#include <vector>

namespace Brimsel {

class Model;
class Mesh;
class IVertexStream;
class IIndexStream;
class ResourceLoader;

// A model from a ".mmd" file, or null when the file is missing or damaged.
// Every call makes a new model.
SmartPtr<Model> LoadModel(const char* path);
// Registers the model, mesh and stream loaders (LoadModel does it each time).
void RegisterModelLoaders();

SmartPtr<Model> ReadModelRecord(ResourceLoader& node);
SmartPtr<Mesh> ReadMeshRecord(ResourceLoader& node);
SmartPtr<IVertexStream> ReadVertexStreamRecord(ResourceLoader& node);
SmartPtr<IIndexStream> ReadIndexStreamRecord(ResourceLoader& node);

// The properties of every material.
const std::vector<PropertySpec>& GetMaterialSchema();

// The texture a material names, by its path beside the model file.
TextureRef LoadModelTexture(const HashedString& path);

// At most this many meshes per model: they are depth sorted together.
constexpr std::uint32_t kMaxMeshesPerModel = 1024;

}  // namespace Brimsel
