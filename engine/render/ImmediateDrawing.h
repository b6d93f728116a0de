#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Vector.h"
#include "engine/render/ImmediateVertex.h"

#include <cstddef>
#include <cstdint>

namespace Brimsel {
class Texture;
}

// Drawing straight through the fixed-function device, without geometry
// objects: the unit quad (every sprite of the game), caller-built triangle
// lists and strips, and two debug shapes. The caller places the quad through
// the world matrix and binds the texture first. Every call does nothing while
// no device is ready.

// Kinds of DrawVertices.
enum ImmediateKind : int {
    kImmediateTriangleList = 0,
    kImmediateLineStrip = 1,
    kImmediateTriangleStrip = 2,
};

// The largest number of vertices one draw of a list or strip reads.
inline constexpr int kImmediateBatchVertices = 600;

// The unit quad, one unit wide and centred on the origin, y up, v downwards,
// tinted by the colour.
void DrawQuad(Colour colour);
void DrawQuadARGB(std::uint32_t argb);
void DrawQuadUV(Colour colour, float uLeft, float uRight, float vTop, float vBottom);
void DrawQuadUVARGB(std::uint32_t argb, float uLeft, float uRight, float vTop, float vBottom);

// One draw of caller vertices tinted by their own colours; an unknown kind
// draws nothing.
void DrawVertices(int count, const ImmediateVertex* vertices, int kind);
void DrawTriangleStrip(int count, const ImmediateVertex* vertices);

// A triangle list in batches, with `texture` bound around the draw when it is
// not null (a null one keeps the texture the caller bound).
void DrawTriangleListWithTexture(const ImmediateVertex* vertices, int count, Brimsel::Texture* texture);

// page is null or a glyph page: anything whose GetTexture() gives a smart
// pointer to a texture.
template <class Page>
void DrawTriangleList(const ImmediateVertex* vertices, int count, const Page* page)
{
    DrawTriangleListWithTexture(vertices, count, page != nullptr ? page->GetTexture().Get() : nullptr);
}
inline void DrawTriangleList(const ImmediateVertex* vertices, int count, std::nullptr_t)
{
    DrawTriangleListWithTexture(vertices, count, nullptr);
}

// A flat band 6 units wide from `from` to `to`, lying across `facing`. The
// world matrix becomes the identity. A null colour draws nothing.
void DrawLine(const Vector3& facing, const Vector3& from, const Vector3& to, const Colour* colour);
// A sphere of the radius around the world origin; the world matrix stays scaled.
void DrawSphere(float radius, Colour colour);

// Drops the buffers and the sphere made on the current device, for when that
// device goes away; the next draw makes them again.
void ReleaseImmediateDrawingResources();
