/*
 * Turns a line of text into triangle strips, one per font page, and can then bend, colour and draw
 * them. Build replaces the geometry and sets width and height; BendAroundCircle and ApplyGradient
 * rewrite the vertices in place, and Draw leaves the mesh unchanged. The functions share the fixed
 * layout of six vertices a glyph, so a change to AppendGlyph must be matched in BendAroundCircle.
 * ApplyGradient works from the current positions and width, so bending before or after it gives
 * different colours.
 */
#include "engine/text/TextMesh.h"

#include "engine/core/Angle16.h"
#include "engine/core/Matrix.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapTextLayout.h"
#include "engine/text/TextDrawScope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brimsel {
namespace {

constexpr std::size_t kVerticesPerGlyph = 6;

void Place(ImmediateVertex& vertex, float x, float y)
{
    vertex.x = x;
    vertex.y = y;
}

// Writes one glyph at the end of vertices and joins the previous glyph's
// last slot to it.
void AppendGlyph(std::vector<ImmediateVertex>& vertices, const BitmapGlyph& glyph, const BitmapFontData& data,
                 float penX, std::uint32_t argb)
{
    // The y offset is negated because the line hangs down from y 0 while y grows upwards.
    const BitmapGlyphQuad q = GlyphQuadAt(data, glyph, penX + glyph.xoffset, -glyph.yoffset, 1.0f);
    const float corners[4][4] = {{q.left, q.top, q.uLeft, q.vTop},
                                 {q.left, q.bottom, q.uLeft, q.vBottom},
                                 {q.right, q.top, q.uRight, q.vTop},
                                 {q.right, q.bottom, q.uRight, q.vBottom}};

    ImmediateVertex vertex;
    vertex.nz = 1.0f;
    vertex.diffuse = argb;
    const std::size_t first = vertices.size();
    for (const auto& corner : corners) {
        vertex.x = corner[0];
        vertex.y = corner[1];
        vertex.u = corner[2];
        vertex.v = corner[3];
        vertices.push_back(vertex);
    }
    // The fourth corner goes in twice more. Slot 4 repeats slot 3, and slot 5 is later moved onto
    // the next glyph's slot 0, so the triangles between two glyphs have no area. On the last glyph
    // slot 5 stays on its own corner. Six is even, so each glyph begins with the same winding.
    vertices.push_back(vertex);
    vertices.push_back(vertex);
    // Moving the position is enough: the joining triangles cover no pixels, so their colour and
    // texture coordinates do not matter.
    if (first > 0)
        Place(vertices[first - 1], vertices[first].x, vertices[first].y);
}

// The weight h belongs to the first colour: 200 and 100 with h 0.75 give 175. The clamp keeps the
// result within one byte, so a channel cannot spill into its neighbour when the four are packed.
std::uint32_t MixChannel(std::uint32_t first, std::uint32_t second, float h)
{
    const float mixed = static_cast<float>(first) * h + static_cast<float>(second) * (1.0f - h);
    return static_cast<std::uint32_t>(std::clamp(mixed, 0.0f, 255.0f));
}

}  // namespace

// Runs over the text twice: once to find the pages and count their glyphs, once to write the
// vertices. A null font or text leaves the mesh empty.
TextMesh& TextMesh::Build(BitmapFont* font, Utf8Iterator text, Colour colour)
{
    Clear();
    if (font == nullptr || text.GetCurrent() == nullptr)
        return *this;
    const BitmapFontData& data = font->GetData();

    // First pass: the mesh page of each font page, in order of first use.
    std::vector<int> meshPageOf(data.pages.size(), -1);
    // Runs parallel to m_pages. Glyphs on font pages 2, 0, 2 give mesh pages 0 and 1 with counts 2
    // and 1.
    std::vector<std::size_t> glyphCounts;
    for (Utf8Iterator at = text; at.GetCodePoint() != 0; at.Advance()) {
        const BitmapGlyph* glyph = font->FindGlyph(at.GetCodePoint());
        if (glyph == nullptr || !font->HasPage(*glyph))
            continue;
        int& meshPage = meshPageOf[static_cast<std::size_t>(glyph->page & 0xFF)];
        if (meshPage < 0) {
            meshPage = static_cast<int>(m_pages.size());
            Page page;
            page.texture = font->GetPageTexture(glyph->page & 0xFF);
            m_pages.push_back(std::move(page));
            glyphCounts.push_back(0);
        }
        ++glyphCounts[static_cast<std::size_t>(meshPage)];
    }
    for (std::size_t page = 0; page < m_pages.size(); ++page)
        m_pages[page].vertices.reserve(glyphCounts[page] * kVerticesPerGlyph);

    float penX = 0.0f;
    for (Utf8Iterator at = text; at.GetCodePoint() != 0; at.Advance()) {
        const BitmapGlyph* glyph = font->FindGlyph(at.GetCodePoint());
        // Must skip exactly what the first pass skipped; otherwise a glyph could meet a mesh page
        // that is still -1.
        if (glyph == nullptr || !font->HasPage(*glyph))
            continue;
        const int meshPage = meshPageOf[static_cast<std::size_t>(glyph->page & 0xFF)];
        // One pen serves all the pages, so neighbouring glyphs line up even when they sit in
        // different strips.
        AppendGlyph(m_pages[static_cast<std::size_t>(meshPage)].vertices, *glyph, data, penX, colour.argb);
        penX += glyph->xadvance;
        // The width follows the pen's furthest point, not the edge of the last quad; the maximum
        // keeps a negative advance from shrinking it.
        m_width = std::max(m_width, penX);
        m_height = std::max(m_height, glyph->height + glyph->yoffset);
    }
    return *this;
}

void TextMesh::Clear()
{
    m_pages.clear();
    m_width = 0.0f;
    m_height = 0.0f;
}

// Rebuilds each glyph from its width and bottom edge, placing it at the top of the circle and then
// turning it by the sum of the angles before it. With radius 2, a first glyph of width 1 subtends
// asin(0.5), 30 degrees, so the next one is turned by -30.
void TextMesh::BendAroundCircle(float radius)
{
    float sum = 0.0f;
    for (Page& page : m_pages) {
        std::vector<ImmediateVertex>& vertices = page.vertices;
        for (std::size_t first = 0; first + kVerticesPerGlyph <= vertices.size(); first += kVerticesPerGlyph) {
            ImmediateVertex* glyph = &vertices[first];
            const float w = glyph[2].x - glyph[0].x;
            const float b = glyph[1].y;
            // A glyph wider than the circle subtends at most a right angle.
            const float angle = std::asin(std::clamp(w / radius, -1.0f, 1.0f));

            Matrix44 matrix = Matrix44::Identity();
            matrix.m[3][0] = -w / 2.0f;
            // The bottom b is negative, so the glyph straddles the circle: with radius 10 and b -2
            // its edges lie at y 11 and 9 before the turn.
            matrix.m[3][1] = radius - b / 2.0f;
            const Angle16 turn = Angle16FromDegrees(sum * 180.0f / std::numbers::pi_v<float>);
            matrix.RotateZ(SinAngle16(turn), CosAngle16(turn));

            const float local[4][2] = {{0.0f, 0.0f}, {0.0f, b}, {w, 0.0f}, {w, b}};
            for (int corner = 0; corner < 4; ++corner) {
                const Vector3 p = Matrix44::TransformPoint(matrix, Vector3{local[corner][0], local[corner][1], 0.0f});
                Place(glyph[corner], p.x, p.y);
            }
            // The repeated corner and the join must follow the moved corners, or stretched
            // triangles would appear between the glyphs.
            Place(glyph[4], glyph[3].x, glyph[3].y);
            Place(glyph[5], glyph[3].x, glyph[3].y);
            if (first > 0)
                Place(vertices[first - 1], glyph[0].x, glyph[0].y);
            sum -= angle;
        }
    }
    m_width = 2.0f * radius;
    m_height = 2.0f * radius;
}

void TextMesh::ApplyGradient(const Colour* colours, int count)
{
    // The first vertex of the first page is read below as the left edge, so that page must not be
    // empty.
    if (m_pages.empty() || m_pages[0].vertices.empty() || colours == nullptr || count <= 0)
        return;
    // Handled apart because the blend below reads the colour after the chosen one, which a single
    // colour does not have.
    if (count == 1) {
        for (Page& page : m_pages)
            for (ImmediateVertex& vertex : page.vertices)
                vertex.diffuse = colours[0].argb;
        return;
    }
    const float a = -m_pages[0].vertices[0].x;
    // With the first vertex at x 0.5 and a width of 10, a is -0.5 and the span 9.5, so x 0.5 gives
    // t 0 and x 10 gives t 1.
    const float span = a + m_width;
    const float n = static_cast<float>(count);
    for (Page& page : m_pages) {
        for (ImmediateVertex& vertex : page.vertices) {
            // A mesh without width has every vertex at its left edge.
            const float t = span != 0.0f ? (vertex.x + a) / span : 0.0f;
            int segment = 0;
            for (int j = 0; j + 1 < count; ++j) {
                if (static_cast<float>(j) / n <= t && t <= static_cast<float>(j + 1) / n) {
                    segment = j;
                    break;
                }
            }
            const float h = 1.0f - (t - static_cast<float>(segment) / n) / n;
            const Colour& from = colours[segment];
            const Colour& to = colours[segment + 1];
            vertex.diffuse = (MixChannel(from.GetAlpha(), to.GetAlpha(), h) << 24) |
                (MixChannel(from.GetRed(), to.GetRed(), h) << 16) |
                (MixChannel(from.GetGreen(), to.GetGreen(), h) << 8) | MixChannel(from.GetBlue(), to.GetBlue(), h);
        }
    }
}

void TextMesh::Draw(int flags, Vector3 position, float scale, float rotation) const
{
    // The shifts are in unscaled mesh units and are applied before scale and rotation, so the line
    // turns about its aligned point. A centred line of width 8 is shifted by -4.
    float shiftX = 0.0f;
    if ((flags & 0x3) == 2)
        shiftX = -m_width;
    else if ((flags & 0x3) == 3)
        shiftX = -m_width / 2.0f;
    float shiftY = 0.0f;
    // The line hangs below y 0, so it has to be raised by its height to bring its bottom to the
    // position.
    if ((flags & 0xC) == 0x8)
        shiftY = m_height;
    else if ((flags & 0xC) == 0xC)
        shiftY = m_height / 2.0f;

    TextDrawScope scope;
    MatrixStack& world = scope.World();
    world.current.Translate(shiftX, shiftY, 0.0f);
    world.current.Scale(scale, scale, 1.0f);
    world.RotateZ(rotation);
    scope.Place(position);

    for (const Page& page : m_pages)
        DrawTextStrip(page.texture, page.vertices);
}

}  // namespace Brimsel
