/*
 * Checks the model code without drawing anything: node matrices, mesh placement and bounds,
 * material properties, draw order and the list of loaded models. Small node tables built by Node
 * go through ComputeNodeMatrices, and the results are compared with translations worked out by
 * hand. For the draw order, RecordingNode stands in for a mesh and writes its id to a log shared
 * by the nodes of a test, so the order of the ids is the order of the draws.
 */
#include "engine/models/Model.h"
#include "engine/models/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Brimsel;

namespace {

ModelNodeRecord Node(const char* name, std::int32_t parent, Vector3 translation, Quaternion rotation = {})
{
    ModelNodeRecord r;
    r.name = name;
    r.parentIndex = parent;
    r.translation = translation;
    r.rotation = rotation;
    return r;
}

// Expects an unrotated, unscaled matrix with the translation in the last row, where row vectors
// need it.
void ExpectTranslation(const Matrix44& m, float x, float y, float z)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 1e-6f) << r << "," << c;
    EXPECT_FLOAT_EQ(m.m[3][0], x);
    EXPECT_FLOAT_EQ(m.m[3][1], y);
    EXPECT_FLOAT_EQ(m.m[3][2], z);
    EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
}

// A node that logs when it is drawn, with a box of its own.
class RecordingNode final : public IModelNode {
public:
    RecordingNode(int id, Vector3 centre, std::vector<int>& log) : m_id(id), m_centre(centre), m_log(log) {}

    // Runs inside Render, which lets a test start a second sorted draw while the first is still
    // going on.
    std::function<void()> onRender;

    const HashedString& GetName() const override { return m_name; }
    void Render(const Matrix44&) override
    {
        // The id is logged before the hook runs, so the ids of a nested draw follow that of the
        // node that started it.
        m_log.push_back(m_id);
        if (onRender)
            onRender();
    }
    BoundingBox GetBounds() const override
    {
        // A cube of side 2 about the centre, so nodes that differ only in their centre's z also
        // differ in depth by the same amount.
        BoundingBox box;
        box.minimum = Vector3{m_centre.x - 1, m_centre.y - 1, m_centre.z - 1};
        box.maximum = Vector3{m_centre.x + 1, m_centre.y + 1, m_centre.z + 1};
        return box;
    }
    void GetPropertyTargets(const HashedString&, std::string_view, std::vector<UVTarget>&) const override {}
    void BindToModel(const ModelNodeTable*) override {}
    std::uint32_t GetGeometryCount() const override { return 0; }
    SmartPtr<Geometry> GetGeometry(std::uint32_t) const override { return nullptr; }

private:
    int m_id;
    Vector3 m_centre;
    // Held by reference, so the log has to outlive the models that draw into it.
    std::vector<int>& m_log;
    HashedString m_name;
};

// Ids count up from firstId in the order of the depths, so a logged id leads straight back to its
// depth.
SmartPtr<Model> ModelOfDepths(const std::vector<float>& depths, std::vector<int>& log, int firstId = 0)
{
    SmartPtr<Model> model(new Model("sorted"));
    for (std::size_t i = 0; i < depths.size(); ++i)
        model->AddNode(
            SmartPtr<IModelNode>(new RecordingNode(firstId + static_cast<int>(i), Vector3{0, 0, depths[i]}, log)));
    return model;
}

}  // namespace

TEST(ModelNodeTable, LocalWorldAndFinalMatrices)
{
    ModelNodeTable table;
    table.records = {Node("parent", -1, {0, 5, 0}), Node("child", 0, {1, 0, 0}), Node("solo", -1, {1, 2, 3})};
    table.records[2].bindOffset = Matrix44::FromTranslation(Vector3{0, 0, 10});
    // Parents are checked before the matrices are computed, since a child's world matrix is built
    // from its parent's.
    ASSERT_TRUE(HasValidParents(table.records));
    ComputeNodeMatrices(table);
    ExpectTranslation(table.local[2], 1, 2, 3);
    // The child's own (1, 0, 0) is added to the parent's (0, 5, 0).
    ExpectTranslation(table.world[1], 1, 5, 0);
    // The bind offset enters only the final matrix: 10 from the offset and 3 from the node make
    // 13.
    ExpectTranslation(table.final[2], 1, 2, 13);
    EXPECT_EQ(FindNodeIndex(table, "child"), 1);
    EXPECT_EQ(FindNodeIndex(table, "CHILD"), -1);
}

TEST(ModelNodeTable, RotationFollowsTheRowVectorConvention)
{
    // A quaternion holds the sine and cosine of half the angle, and both are the root of one half
    // at 45 degrees. The x axis must turn to +y; a transposed matrix would send it to -y.
    const float h = std::sqrt(0.5f);
    const Matrix44 local = LocalNodeMatrix(Node("r", -1, {}, Quaternion{0, 0, h, h}));  // 90 degrees about z
    const Vector3 p = Matrix44::TransformPoint(local, Vector3{1, 0, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(ModelNodeTable, BadParentsAreFound)
{
    struct Row {
        std::vector<std::int32_t> parents;
        bool valid;
    };
    // A negative parent, not just -1, marks a root. Any other parent must come earlier in the
    // list, so a node naming itself, a later node or an index past the end makes the table
    // invalid.
    const Row rows[] = {
        {{-1, 0, 1}, true}, {{-5, 0, 0}, true}, {{1, 0}, false}, {{0}, false}, {{-1, 3}, false}, {{2, 0, 1}, false},
    };
    for (const Row& row : rows) {
        std::vector<ModelNodeRecord> records;
        for (std::int32_t p : row.parents)
            records.push_back(Node("n", p, {}));
        EXPECT_EQ(HasValidParents(records), row.valid) << testing::PrintToString(row.parents);
    }
}

TEST(Mesh, RenderPlacesTheMeshAtItsOnlyNode)
{
    SmartPtr<Model> model(new Model("m"));
    ModelNodeTable table;
    table.records = {Node("a", -1, {1, 2, 3}), Node("b", -1, {4, 0, 0})};
    ComputeNodeMatrices(table);
    // The table is set before the meshes are added, so that their node names can be looked up in
    // it; "b" resolves to index 1 below, and an unknown name stays at -1.
    model->SetNodeTable(std::move(table));

    SmartPtr<Mesh> one(new Mesh("one", nullptr));
    one->AddNodeBounds(MeshNodeBounds{"b", {}, {}, -1});
    SmartPtr<Mesh> two(new Mesh("two", nullptr));
    two->AddNodeBounds(MeshNodeBounds{"a", {}, {}, -1});
    two->AddNodeBounds(MeshNodeBounds{"b", {}, {}, -1});
    SmartPtr<Mesh> missing(new Mesh("missing", nullptr));
    missing->AddNodeBounds(MeshNodeBounds{"nowhere", {}, {}, -1});
    model->AddNode(one);
    model->AddNode(two);
    model->AddNode(missing);
    EXPECT_EQ(one->GetNodeBounds()[0].nodeIndex, 1);
    EXPECT_EQ(missing->GetNodeBounds()[0].nodeIndex, -1);

    const Matrix44 world = Matrix44::FromTranslation(Vector3{0, 0, 7});
    for (const auto& node : model->GetNodes())
        node->Render(world);
    // A mesh with exactly one resolved node is placed by it: (4, 0, 0) and the world's (0, 0, 7)
    // make (4, 0, 7). With two nodes, or with one that was not found, only the world matrix
    // counts.
    ExpectTranslation(*one->GetMeshProperties()->FindProperty("World")->Matrix(), 4, 0, 7);
    ExpectTranslation(*two->GetMeshProperties()->FindProperty("World")->Matrix(), 0, 0, 7);
    ExpectTranslation(*missing->GetMeshProperties()->FindProperty("World")->Matrix(), 0, 0, 7);
    // Equal to World as long as the current view and projection are the identity.
    ExpectTranslation(*one->GetMeshProperties()->FindProperty("WorldViewProjection")->Matrix(), 4, 0, 7);
    EXPECT_EQ(model->GetRootNode(), SmartPtr<IModelNode>(one));
}

TEST(Mesh, BoundsTransformOnlyTheTwoCorners)
{
    SmartPtr<Model> model(new Model("m"));
    ModelNodeTable table;
    const float s = std::sin(0.3926991f), c = std::cos(0.3926991f);  // 45 degrees about z
    table.records = {Node("turned", -1, {}, Quaternion{0, 0, s, c})};
    ComputeNodeMatrices(table);
    model->SetNodeTable(std::move(table));
    SmartPtr<Mesh> mesh(new Mesh("cube", nullptr));
    mesh->AddNodeBounds(MeshNodeBounds{"turned", {0, 0, 0}, {1, 1, 1}, -1});
    model->AddNode(mesh);
    const BoundingBox box = mesh->GetBounds();
    // The corner (0, 0, 0) stays put and (1, 1, 1) turns to (0, 1.414, 1), so the box has no width
    // in x although the turned cube is 1.414 wide. Code that uses these bounds must not take them
    // as enclosing the mesh.
    EXPECT_NEAR(box.maximum.x - box.minimum.x, 0.0f, 1e-6f);
    EXPECT_NEAR(box.maximum.y - box.minimum.y, std::sqrt(2.0f), 1e-5f);

    SmartPtr<Mesh> empty(new Mesh("empty", nullptr));
    // A mesh without node bounds gives an inverted box, its minimum above its maximum, which any
    // point merged into it by minimum and maximum replaces.
    EXPECT_EQ(empty->GetBounds().minimum.x, 1e38f);
    EXPECT_EQ(empty->GetBounds().maximum.x, -1e38f);
}

TEST(Mesh, MaterialsChainToTheMeshAndOfferUVTargets)
{
    SmartPtr<Mesh> mesh(new Mesh("m", nullptr));
    const std::vector<PropertySpec> schema = {MakePropertySpec("UVWOffset", ParameterKind::Float3, 3),
                                              MakePropertySpec("World", ParameterKind::Float)};
    SmartPtr<SharedEffectProperties> properties = mesh->GetMaterialProperties(schema, "skin");
    // Both lookups give the same property object, not two equal ones, so a World matrix set on the
    // mesh is seen by its materials.
    EXPECT_EQ(properties->FindProperty("World"), mesh->GetMeshProperties()->FindProperty("World"));
    EXPECT_EQ(mesh->GetMaterialProperties(schema, "skin"), properties);  // already complete
    // Ties the texture name "apple" to the material. A target is then offered only if both the
    // texture name and the property match, which the three queries below try in turn.
    mesh->AddTextureTarget(*mesh->FindMaterial("skin"), "apple");

    std::vector<UVTarget> targets;
    mesh->GetPropertyTargets("apple", "Opacity", targets);
    EXPECT_TRUE(targets.empty());
    mesh->GetPropertyTargets("pear", "UVWOffset", targets);
    EXPECT_TRUE(targets.empty());
    mesh->GetPropertyTargets("apple", "UVWOffset", targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].elementCount, 3u);
    // The target points into the property's own storage, so a value written through it changes the
    // material directly.
    EXPECT_EQ(targets[0].firstValue, properties->FindProperty("UVWOffset")->Vector3()->data());
}

TEST(RenderDepthSorted, DrawsBackToFront)
{
    std::vector<int> log;
    SmartPtr<Model> model = ModelOfDepths({10, 30, 20}, log);
    RenderDepthSorted(model, Matrix44::Identity());
    // The greatest z is drawn first: depths 30, 20, 10 belong to ids 1, 2, 0. Once z is flipped
    // they become -10, -20, -30, and the order is 0, 2, 1.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 0}));

    // The world matrix moves the boxes before their depths are taken.
    log.clear();
    Matrix44 flip = Matrix44::Identity();
    flip.m[2][2] = -1.0f;
    RenderDepthSorted(model, flip);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 1}));

    log.clear();
    // A null model and a model without nodes are both accepted and draw nothing.
    RenderDepthSorted(SmartPtr<Model>(), Matrix44::Identity());
    RenderDepthSorted(ModelOfDepths({}, log), Matrix44::Identity());
    EXPECT_TRUE(log.empty());
}

TEST(RenderDepthSorted, NestedDrawsBeyondTheSharedPairsStillSort)
{
    std::vector<int> log;
    std::vector<float> manyDepths;
    for (int i = 0; i < 1100; ++i)
        manyDepths.push_back(static_cast<float>(i));
    SmartPtr<Model> inner = ModelOfDepths(manyDepths, log, 100);
    SmartPtr<Model> outer = ModelOfDepths({1, 2}, log);
    // The cast holds because ModelOfDepths adds only RecordingNodes. The hook sits on id 0, the
    // nearer node, so the nested draw starts after id 1 has been drawn.
    static_cast<RecordingNode*>(outer->GetNodes()[0].Get())->onRender = [&] {
        RenderDepthSorted(inner, Matrix44::Identity());
    };
    RenderDepthSorted(outer, Matrix44::Identity());
    // Two outer nodes and 1100 inner ones. The inner ids run from 100 to 1199 with rising depth,
    // so 1199 comes first and 100 last.
    ASSERT_EQ(log.size(), 1102u);
    EXPECT_EQ(log[0], 1);
    EXPECT_EQ(log[1], 0);
    EXPECT_EQ(log[2], 100 + 1099);
    EXPECT_EQ(log.back(), 100);
}

TEST(LoadedModelList, ReleasingDropsTheReferences)
{
    SmartPtr<Model> model(new Model("kept"));
    GetLoadedModelList().PushBack(model);
    // One reference is the local pointer's and the other the list's.
    EXPECT_EQ(model->GetReferenceCount(), 2);
    ClearLoadedModelList();
    EXPECT_EQ(model->GetReferenceCount(), 1);
    EXPECT_TRUE(GetLoadedModelList().IsEmpty());
}
