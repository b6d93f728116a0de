/*
 * Writes model contents to bytes, loads them and checks what comes back: nodes, meshes, materials,
 * streams and draws. Damaged input must give an empty pointer. Faults are planted at three levels:
 * in the contents before writing, in the node tree before it is serialised, and in the finished
 * bytes. The last test takes the path from a file on disk through the mounted file systems.
 */
#include "engine/core/Paths.h"
#include "engine/models/Mesh.h"
#include "engine/models/Model.h"
#include "engine/models/ModelLoader.h"
#include "engine/models/ResourceLoader.h"
#include "tests/engine/models/ModelFileFixtures.h"
#include "tests/engine/render/NullDeviceScope.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace Brimsel;

namespace {

SmartPtr<Model> Load(const std::vector<std::uint8_t>& bytes)
{
    // Runs on each call, hundreds of times in the truncation loop, so registering the loaders
    // again has to be harmless.
    RegisterModelLoaders();
    return ResourceLoader::LoadBytes(bytes, "models\\Fruit");
}

// The cast is unchecked: the caller must know that the node is a mesh. An index out of range
// throws from at().
Mesh& MeshAt(const SmartPtr<Model>& model, std::size_t i) { return static_cast<Mesh&>(*model->GetNodes().at(i)); }

// Writes the lowest byte first: 1000 becomes E8 03 00 00. An offset beyond the data throws instead
// of growing the vector.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offset in the root payload of the mesh count.
std::size_t MeshCountOffset(const ModelFileContents& model)
{
    // Follows the writer's layout and must change with it. For the sample, 2 + 6 + 4 = 12 bytes
    // come before the nodes, "Root" takes 134 + 4 and "Child" 134 + 5, so the mesh count sits at
    // 289.
    std::size_t offset = 2 + model.name.size() + 4;
    for (const auto& node : model.nodes)
        offset += 2 + node.name.size() + 4 + 64 + 12 + 16 + 36;
    return offset;
}

}  // namespace

TEST(ModelFile, EmptyNodeIsSixteenBytes) { EXPECT_EQ(SerializeModelFileNode(ModelFileNode{}).size(), 16u); }

TEST(ModelFile, RoundTripThroughWriterAndReader)
{
    NullDeviceScope scope;
    const ModelFileContents contents = SampleModelContents();
    SmartPtr<Model> model = Load(WriteModelFile(contents));
    ASSERT_TRUE(model);
    EXPECT_STREQ(model->GetName().GetText(), "Sample");
    ASSERT_EQ(model->GetNodeTable().records.size(), 2u);
    EXPECT_EQ(model->GetNodeTable().records[1].parentIndex, 0);
    // Row 3 of the matrix holds the translation. The child has no Y of its own, so the 5 comes
    // from its parent and shows that the transforms were combined.
    EXPECT_FLOAT_EQ(model->GetNodeTable().world[1].m[3][1], 5.0f);
    ASSERT_EQ(model->GetNodes().size(), 2u);

    Mesh& body = MeshAt(model, 0);
    EXPECT_STREQ(body.GetName().GetText(), "Body");
    // The file names the node "Child"; loading has turned the name into its index in the node
    // table.
    EXPECT_EQ(body.GetNodeBounds().at(0).nodeIndex, 1);
    ASSERT_EQ(body.GetGeometryCount(), 1u);

    // The game's way to the texture: root node, first geometry, "DiffuseMap".
    SmartPtr<Geometry> geometry = model->GetRootNode()->GetGeometry(0);
    EffectProperty* diffuseMap = geometry->GetProperties().FindProperty("DiffuseMap");
    ASSERT_NE(diffuseMap, nullptr);
    EXPECT_EQ(diffuseMap->GetKind(), ParameterKind::Texture2D);
    EXPECT_EQ(geometry->GetCurrentEffect(), 0);
    EffectProperty* diffuse = geometry->GetProperties().FindProperty("Diffuse");
    ASSERT_NE(diffuse, nullptr);
    // Components are taken from the low byte up: 0x00FF8000 gives 0x00, 0x80 and 0xFF, that is 0,
    // 128/255 and 1.
    EXPECT_FLOAT_EQ((*diffuse->Vector3())[0], 0.0f);
    EXPECT_FLOAT_EQ((*diffuse->Vector3())[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ((*diffuse->Vector3())[2], 1.0f);
    EXPECT_FLOAT_EQ(*geometry->GetProperties().FindProperty("SpecularStrength")->Float(), 0.5f);
    EXPECT_EQ(*geometry->GetProperties().FindProperty("IsLit")->Bool(), 0);
    std::vector<UVTarget> targets;
    body.GetPropertyTargets("apple", "UVWOffset", targets);
    EXPECT_EQ(targets.size(), 1u);

    const auto& binding = *geometry->GetBinding();
    const IIndexStream& indices = *binding.GetDefaultIndexStream();
    EXPECT_EQ(indices.GetPrimitiveType(), PrimitiveType::TriangleList);
    EXPECT_EQ(indices.GetIndexCount(), 6u);
    EXPECT_EQ(indices.GetIndexSize(), 2u);
    const IVertexStream& vertices = *binding.GetVertexStreams().at(0);
    EXPECT_EQ(vertices.GetVertexCount(), 4u);
    // Two texture coordinates, a colour, a normal and a position: 8 + 4 + 12 + 12 = 36 bytes.
    EXPECT_EQ(vertices.GetVertexSize(), 36u);
    ASSERT_NE(vertices.GetVertexBuffer(), nullptr);
    const auto& expectedBytes = contents.meshes[0].geometries[0].vertexBytes;
    // This form of std::equal takes its length from the first range, 4 * 36 = 144 bytes, and reads
    // as many from the buffer without checking its size.
    EXPECT_TRUE(std::equal(expectedBytes.begin(), expectedBytes.end(), vertices.GetVertexBuffer()->Data()));

    Mesh& extras = MeshAt(model, 1);
    ASSERT_EQ(extras.GetGeometryCount(), 3u);
    // Material index = material count: the geometry holds the material values itself, zeroed.
    EffectPropertyList& own = extras.GetGeometry(0)->GetProperties();
    EXPECT_EQ(own.GetProperties().size(), 2u);
    ASSERT_NE(own.FindProperty("UVWOffset"), nullptr);
    EXPECT_EQ(own.FindProperty("DiffuseMap")->GetTexture().Get(), nullptr);
    EXPECT_EQ(own.FindProperty("Ambience"), nullptr);
    const IIndexStream& none = *extras.GetGeometry(0)->GetBinding()->GetDefaultIndexStream();
    // A geometry without indices still has a default stream, which is empty, so callers can use it
    // without a null test.
    EXPECT_EQ(none.GetIndexCount(), 0u);
    EXPECT_EQ(none.GetPrimitiveType(), PrimitiveType::TriangleList);
    const IIndexStream& strip = *extras.GetGeometry(1)->GetBinding()->GetDefaultIndexStream();
    EXPECT_EQ(strip.GetPrimitiveType(), PrimitiveType::TriangleStrip);
    EXPECT_EQ(strip.GetIndexSize(), 4u);
    EXPECT_EQ(extras.GetGeometry(2)->GetBinding()->GetDefaultIndexStream()->GetPrimitiveType(),
              PrimitiveType::TriangleStrip);
    // The ambience word's low byte is forced to 255.
    const FloatArray3& ambience = *extras.GetGeometry(1)->GetProperties().FindProperty("Ambience")->Vector3();
    EXPECT_FLOAT_EQ(ambience[0], 1.0f);
    EXPECT_FLOAT_EQ(ambience[1], 0.4f);
    EXPECT_FLOAT_EQ(ambience[2], 0.2f);

    // Drawing the model submits one draw per geometry.
    RenderDepthSorted(model, Matrix44::Identity());
    // One geometry in Body and three in Extras.
    EXPECT_EQ(scope.device.GetDraws().size(), 4u);
}

TEST(ModelFile, DamagedFilesGiveNoModel)
{
    const ModelFileContents good = SampleModelContents();
    // The undamaged model has to load first; otherwise the failures below would prove nothing
    // about the faults.
    ASSERT_TRUE(Load(WriteModelFile(good)));

    using Contents = std::function<void(ModelFileContents&)>;
    // With four vertices the valid indices are 0 to 3, so 4 is the first bad one. The 32-bit index
    // 0x10000 would become 0, a valid index, if it were cut to 16 bits before the check. The
    // shortened vertex data has 100 bytes where 144 are needed.
    const std::pair<const char*, Contents> contentFaults[] = {
        {"parent cycle", [](ModelFileContents& m) { m.nodes[0].parentIndex = 1; }},
        {"self parent", [](ModelFileContents& m) { m.nodes[1].parentIndex = 1; }},
        {"parent outside the table", [](ModelFileContents& m) { m.nodes[1].parentIndex = 2; }},
        {"index beyond the vertices", [](ModelFileContents& m) { m.meshes[0].geometries[0].indices[4] = 4; }},
        {"32-bit index beyond the vertices",
         [](ModelFileContents& m) { m.meshes[1].geometries[1].indices[0] = 0x10000; }},
        {"vertex bytes short", [](ModelFileContents& m) { m.meshes[1].geometries[2].vertexBytes.resize(100); }},
        {"undescribed vertex layout", [](ModelFileContents& m) { m.meshes[0].geometries[0].formatWord |= 3u << 9; }},
        {"texture outside the folder",
         [](ModelFileContents& m) { m.meshes[0].materials[0].textureFile = "..\\..\\save.dat"; }},
        {"absolute texture path", [](ModelFileContents& m) { m.meshes[0].materials[0].textureFile = "/etc/passwd"; }},
    };
    for (const auto& [name, fault] : contentFaults) {
        ModelFileContents bad = good;
        fault(bad);
        EXPECT_FALSE(Load(WriteModelFile(bad))) << name;
    }

    using Tree = std::function<void(ModelFileNode&)>;
    const std::size_t meshCount = MeshCountOffset(good);
    // These faults contradict the writer's own counts and references, so they are made in the
    // tree. In the first geometry the index count is at offset 3; the vertex count follows at 24,
    // after that count, six 2-byte indices and 5 more bytes. A vertex count of 0x40000000 times 36
    // bytes is a multiple of 2^32, so a size worked out in 32 bits would wrap to 0 and seem to
    // fit.
    const std::pair<const char*, Tree> treeFaults[] = {
        {"references without children", [](ModelFileNode& root) { root.children.clear(); }},
        {"material reference to nothing", [](ModelFileNode& root) { root.children.erase(root.children.begin()); }},
        {"node count lies", [&](ModelFileNode& root) { PutU32(root.payload, 2 + good.name.size(), 3); }},
        {"huge node count", [&](ModelFileNode& root) { PutU32(root.payload, 2 + good.name.size(), 0xFFFFFFFFu); }},
        {"mesh count lies", [&](ModelFileNode& root) { PutU32(root.payload, meshCount, 3); }},
        {"too many meshes", [&](ModelFileNode& root) { PutU32(root.payload, meshCount, 1025); }},
        {"index count lies", [](ModelFileNode& root) { PutU32(root.children[1].payload, 3, 1000); }},
        {"vertex count lies",
         [](ModelFileNode& root) { PutU32(root.children[1].payload, 3 + 4 + 12 + 1 + 4, 0x40000000u); }},
        {"string longer than its payload", [](ModelFileNode& root) { root.children[0].payload[0] = 0xFF; }},
        {"payload cut short", [](ModelFileNode& root) { root.payload.resize(root.payload.size() - 3); }},
        {"nesting too deep",
         [](ModelFileNode& root) {
             ModelFileNode* at = &root;
             for (int i = 0; i < 40; ++i) {
                 at->children.push_back(ModelFileNode{});
                 // Each push goes into the child list of the node just reached, not into the list
                 // that holds it, so the pointer stays valid.
                 at = &at->children.back();
             }
         }},
    };
    for (const auto& [name, fault] : treeFaults) {
        ModelFileNode tree = BuildModelFileTree(good);
        fault(tree);
        EXPECT_FALSE(Load(SerializeModelFileNode(tree))) << name;
    }

    const std::vector<std::uint8_t> bytes = WriteModelFile(good);
    std::vector<std::uint8_t> lyingChildren = bytes;
    PutU32(lyingChildren, 4, 1000);
    EXPECT_FALSE(Load(lyingChildren));
    std::vector<std::uint8_t> lyingLength = bytes;
    // Adding the 16 header bytes to this length in 32 bits would give 0, so a plain sum would pass
    // a bounds check.
    PutU32(lyingLength, 8, 0xFFFFFFF0u);
    EXPECT_FALSE(Load(lyingLength));
    // Tries each proper prefix, from no bytes to one short of the whole file, so a cut inside any
    // field or between nodes is covered.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        ASSERT_FALSE(Load(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))))
            << "cut at " << n;
}

TEST(ModelFile, LoadModelReadsThroughTheFileSystems)
{
    const TempFolder temp;
    ASSERT_TRUE(temp.Made());
    const std::string& folder = temp.Path();
    std::filesystem::create_directories(folder + "/models/Fruit");
    const std::vector<std::uint8_t> bytes = WriteModelFile(SampleModelContents());
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before it is loaded.
    std::ofstream(folder + "/models/Fruit/Sample.mmd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const MountedFolder mounted(folder);

    SmartPtr<Model> first = LoadModel("models/Fruit/Sample.mmd");
    SmartPtr<Model> second = LoadModel("models/Fruit/Sample.mmd");
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    // Two loads of one path must give separate models, so changing one cannot affect the other's
    // Model object.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_FALSE(LoadModel("models/Fruit/Missing.mmd"));
}
