// The stand-in models of the data pack, read back through the game's
// archive and model readers.
#include "engine/models/ModelLoader.h"
#include "engine/render/Texture.h"
#include "tests/engine/models/ModelPackSupport.h"
#include "tests/engine/render/NullDeviceScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Brimsel;

namespace {

// Selects the winding test for a model. Outward wants a triangle's cross product to point the same
// way as its summed corner normals, Inward wants it to point against them, and Camera wants a flat
// shape in the plane z = 0 whose normals point along +z.
enum class Facing { Outward, Inward, Camera };

struct PackModel {
    const char* path;
    const char* meshName;
    std::uint16_t textureWidth;
    Facing facing;
};

// The texture width tells which image the loader found beside the model, so a row has to change
// together with the art it names. The paths reach LoadModel exactly as spelled here, folder case
// included.
const PackModel kPackModels[] = {
    {"models/Fruit/Bomb.mmd", "Bomb", 64, Facing::Outward},
    {"models/Fruit/Bomb_purple.mmd", "Bomb_purple", 64, Facing::Outward},
    {"models/Fruit/watermelon_single.mmd", "watermelon_single", 128, Facing::Outward},
    {"models/Fruit/watermelon_w_piece_1.mmd", "watermelon_w_piece_1", 128, Facing::Outward},
    {"models/Fruit/watermelon_w_piece_2.mmd", "watermelon_w_piece_2", 128, Facing::Outward},
    {"models/Fruit/watermelon_outline.mmd", "watermelon_outline", 8, Facing::Inward},
    {"models/fruit/slice_fx.mmd", "slice_fx", 64, Facing::Camera},
    {"models/fruit/slice_fx_crit.mmd", "slice_fx_crit", 64, Facing::Camera},
};

Vector3 Sub(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed: (1,0,0) crossed with (0,1,0) gives (0,0,1). A triangle that runs counter-clockwise
// seen from +z therefore gets a positive z, and the winding test below rests on that sign.
Vector3 CrossOf(const Vector3& a, const Vector3& b)
{
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class PackModels : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can take the pack as
    // mounted.
    void SetUp() override { ASSERT_TRUE(m_pack.opened); }

    // Members are built in this order and destroyed in reverse, so the device exists before the
    // pack is mounted and outlives it.
    NullDeviceScope m_device;
    MountedPack m_pack;
};

TEST_F(PackModels, EveryStandInLoadsWithItsTextureUnitNormalsUvsAndWinding)
{
    // An ASSERT that fails for one model leaves the whole test, so the rows after it go unchecked.
    // The trace puts the path of the current row into each failure message.
    for (const PackModel& expected : kPackModels) {
        SCOPED_TRACE(expected.path);
        SmartPtr<Model> model = LoadModel(expected.path);
        ASSERT_TRUE(model);
        ASSERT_EQ(model->GetNodes().size(), 1u);
        // The cast is unchecked. It holds because the models in the table have a Mesh as their
        // single node, and the size check above makes front() valid.
        const Mesh& mesh = static_cast<const Mesh&>(*model->GetNodes().front());
        EXPECT_STREQ(mesh.GetName().GetText(), expected.meshName);
        ASSERT_EQ(mesh.GetGeometryCount(), 1u);

        // The game's way to the texture: the first mesh's "DiffuseMap".
        SmartPtr<Geometry> geometry = model->GetRootNode()->GetGeometry(0);
        EffectProperty* diffuseMap = geometry->GetProperties().FindProperty("DiffuseMap");
        ASSERT_NE(diffuseMap, nullptr);
        TextureRef texture = diffuseMap->GetTexture();
        ASSERT_TRUE(texture) << "texture beside the model not found";
        EXPECT_EQ(texture->width, expected.textureWidth);

        const std::vector<PackVertex> vertices = VerticesOf(*geometry);
        const std::vector<std::uint32_t> indices = IndicesOf(*geometry);
        // VerticesOf returns nothing when the stride is not 36 bytes, and IndicesOf nothing when
        // the stream is not a triangle list, so these two checks cover the layout as well as the
        // presence of data.
        ASSERT_FALSE(vertices.empty());
        ASSERT_FALSE(indices.empty());
        ASSERT_EQ(indices.size() % 3, 0u);
        for (const PackVertex& vertex : vertices) {
            // This is the squared length, so the tolerance allows the length itself to be off by
            // about 0.00005.
            EXPECT_NEAR(Dot(vertex.normal, vertex.normal), 1.0f, 1e-4f);
            EXPECT_GE(vertex.u, 0.0f);
            EXPECT_LE(vertex.u, 1.0f);
            EXPECT_GE(vertex.v, 0.0f);
            EXPECT_LE(vertex.v, 1.0f);
        }

        // Each triangle's winding against the normals of its corners: outward
        // faces wind counter-clockwise seen from outside, an outline shell the
        // other way, and a flash counter-clockwise seen from +z.
        int wrong = 0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // The indices come from the file, so they are checked before they are used to reach
            // into the vertices. Reading i + 2 is itself in range because the count is a multiple
            // of three.
            ASSERT_LT(indices[i + 2], vertices.size());
            ASSERT_LT(std::max(indices[i], indices[i + 1]), vertices.size());
            const PackVertex& a = vertices[indices[i]];
            const PackVertex& b = vertices[indices[i + 1]];
            const PackVertex& c = vertices[indices[i + 2]];
            const Vector3 face = CrossOf(Sub(b.position, a.position), Sub(c.position, a.position));
            // The squared length of the cross product is four times the squared area, so this
            // passes over triangles with an area under about 0.000005, whose direction would be
            // mostly rounding noise.
            if (Dot(face, face) < 1e-10f)
                continue;  // a sliver at a pole
            const Vector3 normal{a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                                 a.normal.z + b.normal.z + c.normal.z};
            // Each comparison adds 0 or 1, so one message reports the number of bad triangles
            // instead of one failure for each. A dot product of exactly zero counts as wrong for
            // both Outward and Inward.
            switch (expected.facing) {
            case Facing::Outward: wrong += Dot(face, normal) <= 0.0f; break;
            case Facing::Inward: wrong += Dot(face, normal) >= 0.0f; break;
            case Facing::Camera: wrong += face.z <= 0.0f || a.position.z != 0.0f || a.normal.z != 1.0f; break;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PackModels, FruitPiecesMeetAtTheCutAndTheOutlineEnclosesTheWholeFruit)
{
    // The lambda returns a value, so it cannot use ASSERT_TRUE, which needs a void function. A
    // failed load gives a default box instead of a null dereference.
    auto bounds = [](const char* path) {
        SmartPtr<Model> model = LoadModel(path);
        return model ? model->GetNodes().front()->GetBounds() : BoundingBox{};
    };
    const BoundingBox whole = bounds("models/Fruit/watermelon_single.mmd");
    const BoundingBox front = bounds("models/Fruit/watermelon_w_piece_1.mmd");
    const BoundingBox back = bounds("models/Fruit/watermelon_w_piece_2.mmd");
    const BoundingBox outline = bounds("models/Fruit/watermelon_outline.mmd");
    // The cut lies in the plane z = 0: piece 1 reaches from there up to the top of the whole
    // fruit, and piece 2 from its bottom up to the same plane.
    EXPECT_NEAR(front.minimum.z, 0.0f, 1e-3f);
    EXPECT_NEAR(front.maximum.z, whole.maximum.z, 1e-3f);
    EXPECT_NEAR(back.maximum.z, 0.0f, 1e-3f);
    EXPECT_NEAR(back.minimum.z, whole.minimum.z, 1e-3f);
    EXPECT_LT(whole.maximum.z, whole.maximum.x);  // squashed
    EXPECT_GT(outline.maximum.x, whole.maximum.x);
    EXPECT_LT(outline.minimum.z, whole.minimum.z);
}

TEST_F(PackModels, BombFuseEndsWhereTheGamePutsItsSmoke)
{
    SmartPtr<Model> model = LoadModel("models/Fruit/Bomb.mmd");
    ASSERT_TRUE(model);
    const BoundingBox box = model->GetNodes().front()->GetBounds();
    // The smoke sits 0.9 x 100 units out along the fuse, which points along +z.
    EXPECT_NEAR(box.maximum.z, 90.0f, 1e-3f);
    // The body reaches as far down as it does sideways, which puts the model's origin at the
    // centre of the body and not of the box; only the fuse stretches the box upward.
    EXPECT_NEAR(box.minimum.z, -box.maximum.x, 1e-3f);
}

}  // namespace
