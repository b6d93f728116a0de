#include "tools/zestrel-assets/ModelBuilder.h"

#include "engine/models/ModelFileWriter.h"
#include "engine/resources/ProceduralImage.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/FruitLooks.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Brimsel::ModelVertex;
using Brimsel::ProceduralImage;

constexpr float kPi = 3.14159265358979f;

// The pieces of one mesh before they are written.
struct MeshBuild {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// A rectangle of the texture a part of a mesh maps into.
struct UvRegion {
    float u0, v0, u1, v1;
};

// The effect the models are drawn with is unlit, so a soft light from the
// upper left front is kept in the vertex colours; the normals stay true for
// effects that light.
std::uint32_t ShadedWhite(const Vector3& normal)
{
    Vector3 light{-0.45f, 0.6f, 0.65f};
    light.Normalize();
    const float facing = std::max(0.0f, normal.x * light.x + normal.y * light.y + normal.z * light.z);
    const auto level = static_cast<std::uint32_t>(std::lround((0.55f + 0.45f * facing) * 255.0f));
    return 0xFF000000u | (level << 16) | (level << 8) | level;
}

void AddVertex(MeshBuild& mesh, const Vector3& position, const Vector3& normal, float u, float v)
{
    ModelVertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.normal.Normalize();
    vertex.u = u;
    vertex.v = v;
    vertex.colour = ShadedWhite(vertex.normal);
    mesh.vertices.push_back(vertex);
}

// Two triangles of a grid cell whose corners run a, b along a row and c, d
// along the next, wound counter-clockwise when seen from outside.
void AddCell(MeshBuild& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
}

// The part of an ellipsoid about the origin between the polar angles
// thetaFrom and thetaTo (0 at +z), its texture wrapped once around z.
void AddEllipsoid(MeshBuild& mesh, const Vector3& radii, float thetaFrom, float thetaTo, int stacks, int slices,
                  const UvRegion& uv)
{
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int stack = 0; stack <= stacks; ++stack) {
        const float t = static_cast<float>(stack) / static_cast<float>(stacks);
        const float theta = thetaFrom + (thetaTo - thetaFrom) * t;
        for (int slice = 0; slice <= slices; ++slice) {
            const float s = static_cast<float>(slice) / static_cast<float>(slices);
            const float phi = 2.0f * kPi * s;
            // Exact at the poles, so that the triangles meeting there close up
            // instead of leaving slivers of no particular winding.
            const bool pole = theta <= 0.0f || theta >= kPi;
            const float ring = pole ? 0.0f : std::sin(theta);
            const float height = pole ? (theta <= 0.0f ? 1.0f : -1.0f) : std::cos(theta);
            const Vector3 unit{ring * std::cos(phi), ring * std::sin(phi), height};
            const Vector3 position{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
            const Vector3 normal{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
            AddVertex(mesh, position, normal, uv.u0 + (uv.u1 - uv.u0) * s, uv.v0 + (uv.v1 - uv.v0) * t);
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(stack) * row + static_cast<std::uint32_t>(slice);
            AddCell(mesh, a, a + 1, a + row, a + row + 1);
        }
}

// An open tube about the z axis from z0 up to z1.
void AddTube(MeshBuild& mesh, float radius, float z0, float z1, int slices, const UvRegion& uv)
{
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int ring = 0; ring < 2; ++ring) {
        for (int slice = 0; slice <= slices; ++slice) {
            const float s = static_cast<float>(slice) / static_cast<float>(slices);
            const float phi = 2.0f * kPi * s;
            const Vector3 normal{std::cos(phi), std::sin(phi), 0};
            const Vector3 position{normal.x * radius, normal.y * radius, ring == 0 ? z1 : z0};
            AddVertex(mesh, position, normal, uv.u0 + (uv.u1 - uv.u0) * s, ring == 0 ? uv.v0 : uv.v1);
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (int slice = 0; slice < slices; ++slice) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(slice);
        AddCell(mesh, a, a + 1, a + row, a + row + 1);
    }
}

// A flat ellipse at height z facing +z or -z, its texture the region's
// inscribed ellipse.
void AddDisc(MeshBuild& mesh, float radiusX, float radiusY, float z, bool facesUp, int slices, const UvRegion& uv)
{
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector3 normal{0, 0, facesUp ? 1.0f : -1.0f};
    const float uMid = (uv.u0 + uv.u1) * 0.5f;
    const float vMid = (uv.v0 + uv.v1) * 0.5f;
    AddVertex(mesh, Vector3{0, 0, z}, normal, uMid, vMid);
    for (int slice = 0; slice < slices; ++slice) {
        const float phi = 2.0f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
        const float c = std::cos(phi);
        const float s = std::sin(phi);
        // Texture rows run down the image while y runs up the model.
        AddVertex(mesh, Vector3{c * radiusX, s * radiusY, z}, normal, uMid + c * (uv.u1 - uv.u0) * 0.5f,
                  vMid - s * (uv.v1 - uv.v0) * 0.5f);
    }
    for (int slice = 0; slice < slices; ++slice) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(slice);
        const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((slice + 1) % slices);
        if (facesUp)
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        else
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
}

// Seen from outside, the faces of a shell turn away, so only its far side
// is drawn around whatever it encloses.
void TurnInsideOut(MeshBuild& mesh)
{
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

std::vector<std::uint8_t> ModelFile(const std::string& name, const std::string& textureName, const MeshBuild& build)
{
    using namespace Brimsel;
    Vector3 minimum = build.vertices.front().position;
    Vector3 maximum = minimum;
    for (const ModelVertex& vertex : build.vertices) {
        Vector3::Min(minimum, minimum, vertex.position);
        Vector3::Max(maximum, maximum, vertex.position);
    }
    ModelFileMaterial material;
    material.name = name;
    material.textureName = textureName;
    material.textureFile = textureName + ".tex";
    ModelFileGeometry geometry;
    geometry.indexDescriptor = build.vertices.size() > 0xFFFF ? 0x22 : 0x21;
    geometry.indices = build.indices;
    geometry.formatWord = ModelVertexFormatWord();
    geometry.vertexCount = static_cast<std::uint32_t>(build.vertices.size());
    geometry.vertexBytes = PackModelVertices(build.vertices);
    ModelFileMesh mesh;
    mesh.name = name;
    mesh.nodeBounds = {ModelFileNodeBounds{"Root", minimum, maximum}};
    mesh.materials = {material};
    mesh.geometries = {geometry};
    ModelFileNodeRecord root;
    root.name = "Root";
    ModelFileContents model;
    model.name = name;
    model.nodes = {root};
    model.meshes = {mesh};
    return WriteModelFile(model);
}

std::uint32_t Argb(float r, float g, float b, float a = 1.0f)
{
    auto byte = [](float value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// ---- Bombs ----------------------------------------------------------------

// The fuse points along +z, which the game turns to face up; its tip is where
// the game puts the smoke.
constexpr float kBombRadius = 64.0f;
constexpr float kCapRadius = 16.0f;
constexpr float kCapTop = 70.0f;
constexpr float kFuseRadius = 4.0f;
constexpr float kFuseTip = 90.0f;

// Texture rows: the body in the top half, the metal cap, then the fuse cord.
constexpr UvRegion kBombBodyUv{0.0f, 0.0f, 1.0f, 0.5f};
constexpr UvRegion kBombCapUv{0.0f, 0.5f, 1.0f, 0.75f};
constexpr UvRegion kBombFuseUv{0.0f, 0.75f, 1.0f, 1.0f};

MeshBuild BombMesh()
{
    MeshBuild mesh;
    AddEllipsoid(mesh, Vector3{kBombRadius, kBombRadius, kBombRadius}, 0.0f, kPi, 16, 24, kBombBodyUv);
    AddTube(mesh, kCapRadius, kBombRadius - 8.0f, kCapTop, 16, kBombCapUv);
    AddDisc(mesh, kCapRadius, kCapRadius, kCapTop, true, 16, UvRegion{0.0f, 0.5f, 0.25f, 0.75f});
    AddTube(mesh, kFuseRadius, kCapTop, kFuseTip, 8, kBombFuseUv);
    AddDisc(mesh, kFuseRadius, kFuseRadius, kFuseTip, true, 8, UvRegion{0.75f, 0.75f, 1.0f, 1.0f});
    return mesh;
}

// The body colour with a band of rivets around the middle; a grey cap and a
// twisted cord.
ProceduralImage BombTexture(float r, float g, float b)
{
    constexpr std::uint32_t kSide = 64;
    ProceduralImage image{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide)};
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            std::uint32_t colour = 0;
            if (y < kSide / 2) {
                const bool band = y >= 14 && y < 18;
                const bool rivet = band && (x % 8 == 3 || x % 8 == 4);
                const float lift = band ? (rivet ? 0.35f : 0.12f) : 0.0f;
                colour = Argb(r + lift, g + lift, b + lift);
            } else if (y < kSide * 3 / 4) {
                const float shade = 0.55f + 0.1f * static_cast<float>((x / 4) % 2);
                colour = Argb(shade, shade, shade * 1.05f);
            } else {
                const bool twist = ((x + y) / 3) % 2 == 0;
                colour = twist ? Argb(0.78f, 0.62f, 0.38f) : Argb(0.6f, 0.45f, 0.25f);
            }
            image.pixels[std::size_t{y} * kSide + x] = colour;
        }
    }
    return image;
}

// ---- Fruit -----------------------------------------------------------------

// Each fruit of data/models/fruit.txt: its shape cut across z = 0, so that
// piece 1 is the side toward +z and piece 2 the side toward -z.
constexpr float kOutlineGrowth = 1.08f;

// Texture: the skin in the top half, the cut face in the bottom half.
constexpr UvRegion kSkinUv{0.0f, 0.0f, 1.0f, 0.5f};
constexpr UvRegion kCutFaceUv{0.0f, 0.5f, 1.0f, 1.0f};

// The unit sphere's part between two polar angles, moved onto the fruit.
void AddFruitSurface(MeshBuild& mesh, const FruitLook& look, float growth, float thetaFrom, float thetaTo, int stacks,
                     const UvRegion& uv)
{
    const auto first = mesh.vertices.size();
    AddEllipsoid(mesh, Vector3{1.0f, 1.0f, 1.0f}, thetaFrom, thetaTo, stacks, 24, uv);
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
        ModelVertex& vertex = mesh.vertices[i];
        const Vector3 unit = vertex.position;
        Vector3 p = ShapePoint(look, unit);
        Vector3::Scale(p, p, growth);
        vertex.position = p;
        vertex.normal = {unit.x / look.radii.x, unit.y / look.radii.y, unit.z / look.radii.z};
        vertex.normal.Normalize();
        vertex.colour = ShadedWhite(vertex.normal);
    }
}

MeshBuild FruitMesh(const FruitLook& look)
{
    MeshBuild mesh;
    AddFruitSurface(mesh, look, 1.0f, 0.0f, kPi, 16, kSkinUv);
    return mesh;
}

MeshBuild FruitPieceMesh(const FruitLook& look, int piece)
{
    MeshBuild mesh;
    const bool front = piece == 1;
    AddFruitSurface(mesh, look, 1.0f, front ? 0.0f : kPi / 2, front ? kPi / 2 : kPi, 8,
                    front ? UvRegion{0.0f, 0.0f, 1.0f, 0.25f} : UvRegion{0.0f, 0.25f, 1.0f, 0.5f});
    AddDisc(mesh, look.radii.x, look.radii.y, 0.0f, !front, 24, kCutFaceUv);
    return mesh;
}

MeshBuild FruitOutlineMesh(const FruitLook& look)
{
    MeshBuild mesh;
    AddFruitSurface(mesh, look, kOutlineGrowth, 0.0f, kPi, 16, UvRegion{0.0f, 0.0f, 1.0f, 1.0f});
    TurnInsideOut(mesh);
    return mesh;
}

ProceduralImage FruitTexture(const FruitLook& look)
{
    constexpr std::uint32_t kSide = 128;
    constexpr std::uint32_t kHalf = kSide / 2;
    ProceduralImage image{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide)};
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / kSide;
            std::uint32_t colour = 0;
            if (y < kHalf) {
                colour = SkinColour(look, fx, (static_cast<float>(y) + 0.5f) / kHalf);
            } else {
                const float dy = (static_cast<float>(y - kHalf) + 0.5f) / kHalf * 2.0f - 1.0f;
                colour = CutFaceColour(look, fx * 2.0f - 1.0f, dy);
                if ((colour >> 24) == 0)
                    colour = look.skin;  // the corners round the face are never shown
            }
            image.pixels[std::size_t{y} * kSide + x] = colour;
        }
    }
    return image;
}

ProceduralImage OutlineTexture()
{
    constexpr std::uint32_t kSide = 8;
    return ProceduralImage{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide, 0xFFFFFFFFu)};
}

// ---- Slice flashes ----------------------------------------------------------

// Flat in the xy plane, facing the camera at +z, wound counter-clockwise; the
// game stretches them along x into a streak.
constexpr float kFlashRadius = 4.0f;

MeshBuild FlashMesh(float radius, int slices)
{
    MeshBuild mesh;
    AddDisc(mesh, radius, radius, 0.0f, true, slices, UvRegion{0.0f, 0.0f, 1.0f, 1.0f});
    for (ModelVertex& vertex : mesh.vertices)
        vertex.colour = 0xFFFFFFFFu;
    return mesh;
}

// Bright at the centre and fading to nothing at the rim, tinted toward the
// edge colour.
ProceduralImage FlashTexture(float edgeR, float edgeG, float edgeB)
{
    constexpr std::uint32_t kSide = 64;
    ProceduralImage image{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide)};
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const float core = falloff * falloff;
            image.pixels[std::size_t{y} * kSide + x] =
                Argb(Mix(edgeR, 1.0f, core), Mix(edgeG, 1.0f, core), Mix(edgeB, 1.0f, core), std::pow(falloff, 1.5f));
        }
    }
    return image;
}

void AddModel(ArchiveWriter& archive, const std::string& folder, const std::string& name,
              const std::string& textureName, const MeshBuild& mesh)
{
    archive.AddFile(folder + name + ".mmd", ModelFile(name, textureName, mesh));
}

}  // namespace

void AddStandInModels(ArchiveWriter& archive, const std::vector<FruitLook>& looks)
{
    // The game asks for the fruit folder in both letter cases; lookups ignore case.
    const std::string fruit = "fruit/models/Fruit/";
    const std::string flashes = "fruit/models/fruit/";

    AddModel(archive, fruit, "Bomb", "Bomb", BombMesh());
    archive.AddFile(fruit + "Bomb.tex", Tex2Of(BombTexture(0.13f, 0.13f, 0.16f)));
    AddModel(archive, fruit, "Bomb_purple", "Bomb_purple", BombMesh());
    archive.AddFile(fruit + "Bomb_purple.tex", Tex2Of(BombTexture(0.38f, 0.12f, 0.5f)));

    for (const FruitLook& look : looks) {
        const std::string& name = look.name;
        const std::string initial(1, name.front());
        AddModel(archive, fruit, name + "_single", name, FruitMesh(look));
        AddModel(archive, fruit, name + "_" + initial + "_piece_1", name, FruitPieceMesh(look, 1));
        AddModel(archive, fruit, name + "_" + initial + "_piece_2", name, FruitPieceMesh(look, 2));
        archive.AddFile(fruit + name + ".tex", Tex2Of(FruitTexture(look)));
        AddModel(archive, fruit, name + "_outline", name + "_outline", FruitOutlineMesh(look));
        archive.AddFile(fruit + name + "_outline.tex", Tex2Of(OutlineTexture()));
    }

    AddModel(archive, flashes, "slice_fx", "slice_fx", FlashMesh(kFlashRadius, 24));
    archive.AddFile(flashes + "slice_fx.tex", Tex2Of(FlashTexture(0.7f, 0.85f, 1.0f)));
    AddModel(archive, flashes, "slice_fx_crit", "slice_fx_crit", FlashMesh(kFlashRadius * 1.25f, 32));
    archive.AddFile(flashes + "slice_fx_crit.tex", Tex2Of(FlashTexture(1.0f, 0.75f, 0.2f)));
}
