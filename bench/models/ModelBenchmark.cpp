/*
 * Builds a fruit and a bomb model out of generated spheres and times two things with them on the
 * null device: loading them from files, and drawing sixty of them depth-sorted. Sphere makes the
 * vertices and indices, SphereMesh adds bounds and a material, and Fruit and Bomb put the meshes
 * under one root node. WriteModelFile turns that into bytes, which the load benchmark writes to a
 * mounted folder and the draw benchmark hands straight to the resource loader. Both set a device
 * before they load and take it away at the end, because the device is a local of the benchmark.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelFileWriter.h"
#include "engine/models/ModelLoader.h"
#include "engine/models/ResourceLoader.h"
#include "engine/render/DisplayManager.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

using namespace Brimsel;

namespace {

// A latitude-longitude sphere (optionally only its upper half), wound
// counter-clockwise seen from outside, with normals and UVs.
ModelFileGeometry Sphere(float radius, int rings, int segments, bool half, std::uint16_t material)
{
    std::vector<ModelVertex> vertices;
    // Theta is still divided by the full ring count, so a half sphere stops at the equator: with
    // 24 rings the last one is 12, where theta is half of pi.
    const int lastRing = half ? rings / 2 : rings;
    for (int r = 0; r <= lastRing; ++r) {
        const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        // The first and last columns share their positions but not their u, 0 and 1, so the
        // texture does not run backwards across the seam. With 24 rings and 32 segments this gives
        // 25 * 33 = 825 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            ModelVertex v;
            v.normal = Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            v.position = Vector3{v.normal.x * radius, v.normal.y * radius, v.normal.z * radius};
            v.u = static_cast<float>(s) / static_cast<float>(segments);
            v.v = static_cast<float>(r) / static_cast<float>(rings);
            vertices.push_back(v);
        }
    }
    ModelFileGeometry g;
    g.materialIndex = material;
    g.indexDescriptor = 0x21;
    const std::uint32_t row = static_cast<std::uint32_t>(segments) + 1;
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(lastRing); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // Here a is a corner on the upper ring and b the one below it, a row further on. With
            // 32 segments a row is 33, so r = 1, s = 0 gives a = 33, b = 66 and the triangles 33,
            // 34, 66 and 66, 34, 67. At a pole one triangle of each pair has no area.
            const std::uint32_t a = r * row + s, b = a + row;
            g.indices.insert(g.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    }
    // The format word, the count and the packed bytes must all describe the same vertex layout.
    g.formatWord = ModelVertexFormatWord();
    g.vertexCount = static_cast<std::uint32_t>(vertices.size());
    g.vertexBytes = PackModelVertices(vertices);
    return g;
}

ModelFileMesh SphereMesh(const char* name, const char* texture, float radius, bool half)
{
    ModelFileMesh mesh;
    mesh.name = name;
    // The bounds name the node "Root", the name Fruit gives its one node. They are the cube around
    // the full sphere, for a half sphere as well.
    mesh.nodeBounds = {ModelFileNodeBounds{"Root", {-radius, -radius, -radius}, {radius, radius, radius}}};
    ModelFileMaterial material;
    material.name = name;
    material.textureName = texture;
    material.textureFile = std::string(texture) + ".tex";
    mesh.materials = {material};
    // Material 0 is the single entry put into the mesh's material list above.
    mesh.geometries = {Sphere(radius, 24, 32, half, 0)};
    return mesh;
}

ModelFileContents Fruit()
{
    ModelFileContents model;
    model.name = "apple";
    model.nodes = {ModelFileNodeRecord{}};
    model.nodes[0].name = "Root";
    model.meshes = {SphereMesh("apple", "apple", 40, false)};
    return model;
}

ModelFileContents Bomb()
{
    // Starts from the fruit to keep its root node; the name and the meshes are replaced.
    ModelFileContents model = Fruit();
    model.name = "Bomb";
    model.meshes = {SphereMesh("Bomb", "Bomb", 45, false), SphereMesh("Fuse", "Fuse", 8, true)};
    return model;
}

std::vector<std::uint8_t> FruitBytes() { return WriteModelFile(Fruit()); }
std::vector<std::uint8_t> BombBytes() { return WriteModelFile(Bomb()); }

// The models as files in a folder of their own, mounted for LoadModel.
struct MountedModels {
    MountedModels()
    {
        Write("models/Fruit/apple.mmd", FruitBytes());
        Write("models/Fruit/Bomb.mmd", BombBytes());
    }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        WriteBytes(folder / name, std::string(bytes.begin(), bytes.end()));
    }

    // The folder must be declared before the mount, which is built from its path. Members are
    // destroyed in reverse order, so the mount goes before the folder does.
    TempFolder folder{"bench-models"};
    MountedFolder mounted{folder.Path()};
};

void BM_LoadModelFromFile(benchmark::State& state, const char* path)
{
    MountedModels mounted;
    if (!mounted.folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    DisplayManagerPC::Instance().SetDevice(&device);
    for (auto _ : state) {
        // The pointer is dropped at the end of the iteration, so letting go of the model is timed
        // too.
        SmartPtr<Model> model = LoadModel(path);
        benchmark::DoNotOptimize(model.Get());
    }
    DisplayManagerPC::Instance().SetDevice(nullptr);
}
BENCHMARK_CAPTURE(BM_LoadModelFromFile, fruit, "models/Fruit/apple.mmd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadModelFromFile, bomb, "models/Fruit/Bomb.mmd")->Unit(benchmark::kMicrosecond);

void BM_DrawSixtyModelsDepthSorted(benchmark::State& state)
{
    // Declared before the models, so it is destroyed after them.
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    DisplayManagerPC::Instance().SetDevice(&device);
    RegisterModelLoaders();
    SmartPtr<Model> fruit = ResourceLoader::LoadBytes(FruitBytes(), "models\\Fruit");
    SmartPtr<Model> bomb = ResourceLoader::LoadBytes(BombBytes(), "models\\Fruit");
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            // The models stand 10 units apart, from x = -300 for the first to 290 for the last.
            // Those at 0, 6, 12 and so on up to 54 are bombs, which makes 10 bombs and 50 fruit.
            const Matrix44 world = Matrix44::FromTranslation(Vector3{static_cast<float>(i * 10 - 300), 0, 0});
            RenderDepthSorted(i % 6 == 0 ? bomb : fruit, world);
        }
        // The device's logs would otherwise grow with each iteration; emptying them is kept out of
        // the timing.
        state.PauseTiming();
        device.ClearLogs();
        state.ResumeTiming();
    }
    DisplayManagerPC::Instance().SetDevice(nullptr);
}
BENCHMARK(BM_DrawSixtyModelsDepthSorted)->Unit(benchmark::kMicrosecond);

}  // namespace
