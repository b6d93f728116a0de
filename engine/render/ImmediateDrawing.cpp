/*
 * Draws quads, lines, spheres and caller-supplied vertices straight away on the ready device. Each
 * draw gets its device from DrawingDevice, which discards the cached buffers if they were made on
 * another one; the buffers are then made on first use and kept in one shared record. Shapes drawn
 * in a single colour switch the diffuse source to the material and return it to the vertex colour
 * afterwards, and quads also set the mip filter back to linear. DrawVertices relies on vertex
 * colours instead and is the common end of the strip and list functions.
 */
#include "engine/render/ImmediateDrawing.h"

#include "engine/render/DeviceAccess.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/MatrixManager.h"
#include "engine/render/Texture.h"
#include "platform/gfx/GraphicsDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Platform::GraphicsDevice;
using Platform::MaterialSource;
using Platform::RenderState;
using Platform::SamplerState;
using Platform::StateValue;

// A square of side 1 around the origin with its normal along +z, in strip order: top left, bottom
// left, top right, bottom right. The strip's two triangles use vertices 0 to 2 and 1 to 3. The v
// coordinate runs downwards, from 0 at the top edge to 1 at the bottom.
constexpr std::array<ImmediateVertex, 4> kUnitQuad{{
    {-0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
    {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f},
    {0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
    {0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f},
}};
constexpr std::uint32_t kQuadBytes = sizeof(kUnitQuad);

// Distance from the centre line to each edge, so a drawn line measures 6 units across.
constexpr float kLineWidth = 3.0f;

constexpr int kSphereSlices = 10;
constexpr int kSphereStacks = 10;
constexpr std::uint32_t kSphereVertexFormat = Platform::VertexPosition | Platform::VertexNormal;
constexpr std::uint32_t kSphereStride = 24;
// Nine rings of 10 vertices and the two poles make 92.
constexpr std::uint32_t kSphereVertexCount = kSphereSlices * (kSphereStacks - 1) + 2;
// Each cap has 10 triangles and each of the 8 bands between neighbouring rings has 20, which makes
// 180.
constexpr std::uint32_t kSphereTriangleCount = 2 * kSphereSlices * (kSphereStacks - 1);

// What the lazily made objects are made on. They belong to one device; when
// another device is installed they are dropped and made again there.
struct ImmediateResources {
    // Only compared with the ready device, never used to reach it.
    GraphicsDevice* owner = nullptr;
    std::shared_ptr<Platform::VertexBuffer> quad;
    std::shared_ptr<Platform::VertexBuffer> line;
    std::shared_ptr<Platform::VertexBuffer> sphereVertices;
    std::shared_ptr<Platform::IndexBuffer> sphereIndices;
    // Starts as the unit quad so that normals, colours and texture coordinates are already filled
    // in. DrawLine overwrites the positions alone.
    std::array<ImmediateVertex, 4> lineVertices = kUnitQuad;
};

ImmediateResources& Resources()
{
    static ImmediateResources resources;
    return resources;
}

// The ready device, with the module's objects moved over to it.
GraphicsDevice* DrawingDevice()
{
    GraphicsDevice* device = Brimsel::ReadyDevice();
    ImmediateResources& resources = Resources();
    // Buffers made on one device must not be used on another. While no device is ready the cached
    // objects are left as they are.
    if (device != nullptr && device != resources.owner) {
        ReleaseImmediateDrawingResources();
        // Has to follow the release, which sets the owner to null.
        resources.owner = device;
    }
    return device;
}

bool FillBuffer(Platform::VertexBuffer& buffer, const void* bytes, std::uint32_t size)
{
    // A failed lock leaves nothing to unlock, so the buffer can simply be given up by the caller.
    void* target = buffer.Lock(0, size);
    if (target == nullptr)
        return false;
    std::memcpy(target, bytes, size);
    buffer.Unlock();
    return true;
}

// Null when creating or filling fails; the next call tries again.
Platform::VertexBuffer* UnitQuadBuffer(GraphicsDevice& device)
{
    ImmediateResources& resources = Resources();
    if (!resources.quad) {
        std::shared_ptr<Platform::VertexBuffer> buffer = device.CreateVertexBuffer(kQuadBytes);
        if (!buffer || !FillBuffer(*buffer, kUnitQuad.data(), kQuadBytes))
            return nullptr;
        // Stored only once filled, so a non-null quad can be drawn without further checks.
        resources.quad = std::move(buffer);
    }
    return resources.quad.get();
}

Platform::ColourValue ColourValueOf(Colour colour)
{
    // Maps 0 to 255 onto 0 to 1; 128 becomes about 0.502.
    const auto channel = [](std::uint32_t value) { return static_cast<float>(value / 255.0); };
    return {channel(colour.GetRed()), channel(colour.GetGreen()), channel(colour.GetBlue()),
            channel(colour.GetAlpha())};
}

Platform::Material MaterialOf(Colour colour)
{
    Platform::Material material;
    material.diffuse = ColourValueOf(colour);
    material.ambient = material.diffuse;
    material.power = 1.0f;
    return material;
}

// White light travelling along -z, which meets the +z normal of an unrotated quad head on. Its
// ambient and specular parts are black, so it contributes through the diffuse term alone.
Platform::Light QuadLight()
{
    Platform::Light light;
    light.type = Platform::LightType::Directional;
    light.direction = {0.0f, 0.0f, -1.0f};
    light.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.specular = {0.0f, 0.0f, 0.0f, 1.0f};
    light.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    light.range = 1.0e18f;
    return light;
}

// The display manager's sampler settings (clamped, linear filtering), already
// in device numbering.
void SetQuadSampler(GraphicsDevice& device)
{
    const Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    device.SetSamplerState(0, SamplerState::AddressU, display.GetAddressU());
    device.SetSamplerState(0, SamplerState::AddressV, display.GetAddressV());
    device.SetSamplerState(0, SamplerState::MagFilter, display.GetMagFilter());
    device.SetSamplerState(0, SamplerState::MinFilter, display.GetMinFilter());
}

void SetMipFilter(GraphicsDevice& device, Platform::TextureFilter filter)
{
    device.SetSamplerState(0, SamplerState::MipFilter, StateValue(filter));
}

void SetMaterialSource(GraphicsDevice& device, MaterialSource source)
{
    device.SetRenderState(RenderState::DiffuseMaterialSource, StateValue(source));
}

// Material, sampler and light of a quad, before its draw.
void PrepareQuad(GraphicsDevice& device, Colour colour)
{
    // The quad's vertices are white, so the colour has to come from the material. The caller
    // returns this setting and the mip filter to their usual values after its draw.
    SetMaterialSource(device, MaterialSource::Material);
    device.SetMaterial(MaterialOf(colour));
    SetQuadSampler(device);
    SetMipFilter(device, Platform::TextureFilter::None);
    device.LightEnable(0, true);
    device.SetLight(0, QuadLight());
    device.SetRenderState(RenderState::CullMode, StateValue(Platform::CullMode::None));
}

// Splits the vertices into runs of at most kImmediateBatchVertices, the last run taking what is
// left. A count of zero or less draws nothing.
void DrawBatches(int count, const ImmediateVertex* vertices, int kind)
{
    for (int start = 0; start < count; start += kImmediateBatchVertices)
        DrawVertices(std::min(kImmediateBatchVertices, count - start), vertices + start, kind);
}

struct SphereVertex {
    float x, y, z;
    float nx, ny, nz;
};
// The stride is given to the device as a number, so a change to the struct has to stop the build
// until the constant follows.
static_assert(sizeof(SphereVertex) == kSphereStride);

// A unit sphere around the z axis: the top pole, the rings from the top
// down, the bottom pole.
bool MakeSphere(GraphicsDevice& device, ImmediateResources& resources)
{
    std::vector<SphereVertex> vertices;
    vertices.reserve(kSphereVertexCount);
    vertices.push_back({0, 0, 1, 0, 0, 1});
    for (int stack = 1; stack < kSphereStacks; ++stack) {
        // Angle down from the top pole. Stacks 1 to 9 give 18 to 162 degrees; 0 and 180 are the
        // poles, each stored as a single vertex.
        const double theta = std::numbers::pi * stack / kSphereStacks;
        for (int slice = 0; slice < kSphereSlices; ++slice) {
            const double phi = 2.0 * std::numbers::pi * slice / kSphereSlices;
            const auto x = static_cast<float>(std::sin(theta) * std::cos(phi));
            const auto y = static_cast<float>(std::sin(theta) * std::sin(phi));
            const auto z = static_cast<float>(std::cos(theta));
            // On a sphere of radius 1 around the origin the position is also the unit normal.
            vertices.push_back({x, y, z, x, y, z});
        }
    }
    vertices.push_back({0, 0, -1, 0, 0, -1});

    // Index of a ring vertex, counted after the top pole at 0. The modulo closes the ring: slice
    // 10 of stack 1 gives 1 again, the same as slice 0. The last one, stack 9 and slice 9, is 90,
    // which leaves 91 for the bottom pole.
    const auto ring = [](int stack, int slice) {
        return static_cast<std::uint16_t>(1 + (stack - 1) * kSphereSlices + slice % kSphereSlices);
    };
    const auto bottom = static_cast<std::uint16_t>(kSphereVertexCount - 1);
    std::vector<std::uint16_t> indices;
    indices.reserve(kSphereTriangleCount * 3);
    for (int slice = 0; slice < kSphereSlices; ++slice)
        indices.insert(indices.end(), {0, ring(1, slice), ring(1, slice + 1)});
    // Joins each ring to the one below it, with two triangles per slice. The fans to the poles
    // before and after this loop close the ends.
    for (int stack = 1; stack < kSphereStacks - 1; ++stack) {
        for (int slice = 0; slice < kSphereSlices; ++slice) {
            indices.insert(indices.end(), {ring(stack, slice), ring(stack + 1, slice), ring(stack, slice + 1)});
            indices.insert(indices.end(), {ring(stack, slice + 1), ring(stack + 1, slice), ring(stack + 1, slice + 1)});
        }
    }
    for (int slice = 0; slice < kSphereSlices; ++slice)
        indices.insert(indices.end(), {ring(kSphereStacks - 1, slice), bottom, ring(kSphereStacks - 1, slice + 1)});

    const auto vertexBytes = static_cast<std::uint32_t>(vertices.size() * sizeof(SphereVertex));
    const auto indexBytes = static_cast<std::uint32_t>(indices.size() * sizeof(std::uint16_t));
    std::shared_ptr<Platform::VertexBuffer> vertexBuffer = device.CreateVertexBuffer(vertexBytes);
    std::shared_ptr<Platform::IndexBuffer> indexBuffer =
        device.CreateIndexBuffer(indexBytes, Platform::IndexFormat::Index16);
    if (!vertexBuffer || !indexBuffer || !FillBuffer(*vertexBuffer, vertices.data(), vertexBytes))
        return false;
    void* target = indexBuffer->Lock(0, indexBytes);
    if (target == nullptr)
        return false;
    std::memcpy(target, indices.data(), indexBytes);
    indexBuffer->Unlock();
    // Both are stored together, after both have been filled, so DrawSphere needs to test only the
    // vertex buffer. A failure before this point leaves neither behind.
    resources.sphereVertices = std::move(vertexBuffer);
    resources.sphereIndices = std::move(indexBuffer);
    return true;
}

}  // namespace

void DrawQuad(Colour colour)
{
    GraphicsDevice* device = DrawingDevice();
    if (device == nullptr)
        return;
    Platform::VertexBuffer* quad = UnitQuadBuffer(*device);
    if (quad == nullptr)
        return;
    PrepareQuad(*device, colour);
    device->SetStreamSource(0, Resources().quad, 0, kImmediateVertexStride);
    device->SetVertexFormat(kImmediateVertexFormat);
    device->DrawPrimitive(Platform::PrimitiveType::TriangleStrip, 0, 2);
    SetMaterialSource(*device, MaterialSource::Colour1);
    // Sampler 0 still holds the getters' values from PrepareQuad.
    SetMipFilter(*device, Platform::TextureFilter::Linear);
}

void DrawQuadARGB(std::uint32_t argb) { DrawQuad(Colour(argb)); }

// Like DrawQuad but with its own texture coordinates. Swapping uLeft and uRight mirrors the image,
// and swapping vTop and vBottom turns it upside down.
void DrawQuadUV(Colour colour, float uLeft, float uRight, float vTop, float vBottom)
{
    GraphicsDevice* device = DrawingDevice();
    if (device == nullptr)
        return;
    // A copy, since the constant quad also fills the shared buffer. Vertices 0 and 1 form the left
    // edge, 0 and 2 the top edge.
    std::array<ImmediateVertex, 4> vertices = kUnitQuad;
    vertices[0].u = uLeft;
    vertices[0].v = vTop;
    vertices[1].u = uLeft;
    vertices[1].v = vBottom;
    vertices[2].u = uRight;
    vertices[2].v = vTop;
    vertices[3].u = uRight;
    vertices[3].v = vBottom;
    PrepareQuad(*device, colour);
    // The vertices go to the draw call directly from memory, so no buffer is set as the source.
    device->SetStreamSource(0, nullptr, 0, kImmediateVertexStride);
    device->SetVertexFormat(kImmediateVertexFormat);
    device->DrawPrimitiveUP(Platform::PrimitiveType::TriangleStrip, 2, vertices.data(), kImmediateVertexStride);
    SetMipFilter(*device, Platform::TextureFilter::Linear);
    SetMaterialSource(*device, MaterialSource::Colour1);
}

void DrawQuadUVARGB(std::uint32_t argb, float uLeft, float uRight, float vTop, float vBottom)
{
    DrawQuadUV(Colour(argb), uLeft, uRight, vTop, vBottom);
}

void DrawVertices(int count, const ImmediateVertex* vertices, int kind)
{
    GraphicsDevice* device = DrawingDevice();
    if (device == nullptr || vertices == nullptr)
        return;
    Platform::PrimitiveType type = Platform::PrimitiveType::TriangleList;
    int primitives = 0;
    // Ten vertices give 3 triangles as a list with one vertex left over, 9 segments as a line
    // strip and 8 triangles as a triangle strip. An unknown kind returns before any device state
    // is changed.
    switch (kind) {
    case kImmediateTriangleList: primitives = count / 3; break;
    case kImmediateLineStrip:
        type = Platform::PrimitiveType::LineStrip;
        primitives = count - 1;
        break;
    case kImmediateTriangleStrip:
        type = Platform::PrimitiveType::TriangleStrip;
        primitives = count - 2;
        break;
    default: return;
    }
    Platform::Material material;
    material.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    SetMaterialSource(*device, MaterialSource::Colour1);
    device->SetMaterial(material);
    device->SetRenderState(RenderState::CullMode, StateValue(Platform::CullMode::None));
    device->SetStreamSource(0, nullptr, 0, kImmediateVertexStride);
    device->SetVertexFormat(kImmediateVertexFormat);
    // Too few vertices give zero or a negative number here, and a negative one would turn into a
    // huge count in the unsigned cast.
    if (primitives > 0)
        device->DrawPrimitiveUP(type, static_cast<std::uint32_t>(primitives), vertices, kImmediateVertexStride);
}

void DrawTriangleStrip(int count, const ImmediateVertex* vertices)
{
    DrawBatches(count, vertices, kImmediateTriangleStrip);
}

// The texture stays bound across all batches and is unbound after the last. With a null texture
// the binding is not touched.
void DrawTriangleListWithTexture(const ImmediateVertex* vertices, int count, Brimsel::Texture* texture)
{
    if (texture != nullptr)
        texture->Bind();
    DrawBatches(count, vertices, kImmediateTriangleList);
    if (texture != nullptr)
        texture->Unbind();
}

// Draws the line as a flat strip turned towards facing. The two directions must not be parallel
// and the ends must differ, because otherwise the cross product is zero and gives no sideways
// direction.
void DrawLine(const Vector3& facing, const Vector3& from, const Vector3& to, const Colour* colour)
{
    GraphicsDevice* device = DrawingDevice();
    if (device == nullptr || colour == nullptr)
        return;
    // The ends are given in world space, so no world transform may be applied on top. A caller
    // that needs its own world matrix afterwards has to set it again.
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::Apply(true);

    Vector3 along;
    Vector3::Subtract(along, from, to);
    Vector3 side;
    // Perpendicular to both the line and facing. For a line from (0,0,0) to (10,0,0) with facing
    // (0,0,1) it lies along y, and after scaling the four corners sit at y = 3 and y = -3.
    Vector3::Cross(side, along, facing);
    side.Normalize();
    Vector3::Scale(side, side, kLineWidth);

    ImmediateResources& resources = Resources();
    const auto place = [](ImmediateVertex& vertex, const Vector3& p) {
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
    };
    Vector3 corner;
    // Same corner order as the unit quad, one edge of the strip at each end of the line, so the
    // two triangles cover the whole length.
    place(resources.lineVertices[0], Vector3::Add(corner, from, side));
    place(resources.lineVertices[1], Vector3::Subtract(corner, from, side));
    place(resources.lineVertices[2], Vector3::Add(corner, to, side));
    place(resources.lineVertices[3], Vector3::Subtract(corner, to, side));

    // Made once and then refilled for every line, so unlike the quad it may exist without holding
    // valid corners until the fill below succeeds.
    if (!resources.line) {
        resources.line = device->CreateVertexBuffer(kQuadBytes);
        if (!resources.line)
            return;
    }
    if (!FillBuffer(*resources.line, resources.lineVertices.data(), kQuadBytes))
        return;

    SetMaterialSource(*device, MaterialSource::Material);
    device->SetMaterial(MaterialOf(*colour));
    for (int light = 0; light < Platform::kMaxLights; ++light)
        device->LightEnable(light, true);
    device->SetLight(0, QuadLight());
    device->SetRenderState(RenderState::CullMode, StateValue(Platform::CullMode::None));
    device->SetStreamSource(0, resources.line, 0, kImmediateVertexStride);
    device->SetVertexFormat(kImmediateVertexFormat);
    device->DrawPrimitive(Platform::PrimitiveType::TriangleStrip, 0, 2);
    SetMaterialSource(*device, MaterialSource::Colour1);
}

void DrawSphere(float radius, Colour colour)
{
    GraphicsDevice* device = DrawingDevice();
    if (device == nullptr)
        return;
    // The mesh has radius 1 and serves every size, with the radius coming in through the world
    // matrix. Apply follows so that the draw uses the scaled matrix.
    MatrixManager::World().current.Scale(radius, radius, radius);
    MatrixManager::Apply(true);
    ImmediateResources& resources = Resources();
    if (!resources.sphereVertices && !MakeSphere(*device, resources))
        return;

    Platform::Material material;
    material.diffuse = ColourValueOf(colour);
    material.ambient = material.diffuse;
    material.specular = material.diffuse;
    // The emissive part carries the colour too, so it also shows on the side turned away from the
    // lights.
    material.emissive = material.diffuse;
    material.power = 1.0f;
    SetMaterialSource(*device, MaterialSource::Material);
    device->SetMaterial(material);
    device->SetRenderState(RenderState::CullMode, StateValue(Platform::CullMode::None));
    device->SetStreamSource(0, resources.sphereVertices, 0, kSphereStride);
    device->SetIndices(resources.sphereIndices);
    device->SetVertexFormat(kSphereVertexFormat);
    device->DrawIndexedPrimitive(Platform::PrimitiveType::TriangleList, 0, 0, kSphereVertexCount, 0,
                                 kSphereTriangleCount);
    SetMaterialSource(*device, MaterialSource::Colour1);
}

// Safe to repeat, since resetting an empty pointer does nothing. With the owner cleared, the next
// draw on a ready device takes ownership again and makes the buffers it needs. The line's corner
// array is plain memory and is kept.
void ReleaseImmediateDrawingResources()
{
    ImmediateResources& resources = Resources();
    resources.owner = nullptr;
    resources.quad.reset();
    resources.line.reset();
    resources.sphereVertices.reset();
    resources.sphereIndices.reset();
}
