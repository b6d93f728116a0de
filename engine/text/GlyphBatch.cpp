/*
 * Turns a UTF-8 string into coloured, textured triangles grouped by glyph page. Build runs four
 * steps in order: fetch glyph records from the face, place them with a moving pen, make one vertex
 * batch per page along with the bounds, and apply bend, colour stops and alpha to the result. The
 * layer owns the glyph records and the batches hold plain pointers to them, so both must be
 * renewed together.
 */
#include "engine/text/GlyphBatch.h"

#include "engine/text/FreeTypeFace.h"
#include "engine/text/Utf8Codec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Brimsel {

namespace {

constexpr float kUvNudge = 1.0f / 512.0f;
constexpr float kPlaneEpsilon = 1e-7f;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// (kx, ky) is measured from the corner of the padded image. Taking off the margin puts the bare
// glyph at its position, so with margin 3 the quad starts 3 units before the pen; the rotation
// turns about that position.
GlyphVertex Corner(const GlyphInstance& glyph, float kx, float ky, float u, float v, Colour colour)
{
    const float lx = kx - glyph.margin[0];
    const float ly = ky - glyph.margin[1];
    const float c = std::cos(glyph.angle);
    const float s = std::sin(glyph.angle);
    GlyphVertex vertex;
    vertex.x = glyph.position[0] + lx * c - ly * s;
    vertex.y = glyph.position[1] + lx * s + ly * c;
    vertex.u = u;
    vertex.v = v;
    vertex.colour = colour;
    return vertex;
}

// The two ends must lie on opposite sides of the cut, so their y values differ and the divisor is
// not zero. With a.y 2, b.y 10 and a cut at 4, t is 0.25. The colour comes from the stop, not from
// the ends.
GlyphVertex PointOnPlane(const GlyphVertex& a, const GlyphVertex& b, float yCut, Colour colour)
{
    const float t = (yCut - a.y) / (b.y - a.y);
    GlyphVertex vertex;
    vertex.x = a.x + (b.x - a.x) * t;
    vertex.y = yCut;
    vertex.z = a.z + (b.z - a.z) * t;
    vertex.u = a.u + (b.u - a.u) * t;
    vertex.v = a.v + (b.v - a.v) * t;
    vertex.colour = colour;
    return vertex;
}

}  // namespace

// Before a build the stop is only stored for ApplyEffects. On a built layer the cut gives the
// stop's colour to the new vertices alone; the others keep theirs.
void GlyphBatch::SetColour(Colour colour, float position)
{
    m_stops.push_back({colour, position});
    if (m_batchesBuilt)
        SplitAt(m_stops.back());
}

void GlyphBatch::Build()
{
    BuildGlyphs();
    LayoutLine();
    BuildBatches();
    ApplyEffects();
}

// Clearing the records leaves the old page batches pointing at freed glyphs until LayoutLine
// empties them, so LayoutLine must follow.
void GlyphBatch::BuildGlyphs()
{
    m_glyphs.clear();
    if (m_face != nullptr) {
        const char* cursor = m_text.c_str();
        // A zero code point ends the text. A character without a glyph is dropped and takes no
        // room.
        while (const std::uint32_t codePoint = DecodeUtf8Char(cursor)) {
            auto glyph = m_face->GetGlyph(codePoint, m_size, static_cast<std::uint8_t>(m_effectSize),
                                          static_cast<std::uint8_t>(m_effect));
            if (glyph)
                m_glyphs.push_back(std::move(glyph));
        }
    }
    m_glyphsBuilt = true;
}

// Each step is advance, kerning, spacing and 1: 10, -1 and 2 move the pen by 12. The last glyph
// has no kerning partner and sets the width instead; an empty line keeps width 0.
void GlyphBatch::LayoutLine()
{
    m_pageBatches.clear();
    m_bent = false;
    m_width = 0.0f;
    float pen = 0.0f;
    const float spacing = static_cast<float>(m_spacing);
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        GlyphInstance& glyph = *m_glyphs[i];
        glyph.position[0] = pen;
        glyph.position[1] = glyph.baselineOffset;
        glyph.angle = 0.0f;
        if (i + 1 == m_glyphs.size()) {
            m_width = pen + glyph.advance + spacing + 1.0f;
            break;
        }
        const GlyphInstance& next = *m_glyphs[i + 1];
        float step = glyph.advance;
        if (next.size == glyph.size && next.face == glyph.face && glyph.face != nullptr)
            step += glyph.face->GetKerning(glyph.codePoint, next.codePoint, glyph.size);
        pen += spacing + step + 1.0f;
    }
}

void GlyphBatch::BuildBatches()
{
    if (!m_glyphsBuilt) {
        BuildGlyphs();
        LayoutLine();
    }
    m_pageBatches.clear();
    const Colour colour = m_stops.empty() ? Colour(0xFFFFFFFFu) : m_stops.front().colour;
    for (const auto& glyph : m_glyphs) {
        auto batch = std::find_if(m_pageBatches.begin(), m_pageBatches.end(),
                                  [&](const GlyphPageBatch& b) { return b.page == glyph->page; });
        if (batch == m_pageBatches.end()) {
            m_pageBatches.push_back({});
            batch = std::prev(m_pageBatches.end());
            batch->page = glyph->page;
            batch->colour = colour;
        }
        batch->glyphs.push_back(glyph.get());
    }
    for (GlyphPageBatch& batch : m_pageBatches)
        BuildVertices(batch);
    ComputeBounds();
    m_batchesBuilt = true;
}

void GlyphBatch::BuildVertices(GlyphPageBatch& batch) const
{
    batch.vertices.clear();
    for (const GlyphInstance* glyph : batch.glyphs) {
        const float w = glyph->quadSize[0];
        const float h = glyph->quadSize[1];
        // Blank glyphs, stored one pixel high, stop here at scales of 1 and up, as they need no
        // geometry.
        if (w <= 1.0f || h <= 1.0f)
            continue;
        const float uLeft = glyph->uv0[0] - kUvNudge;
        const float vTop = glyph->uv0[1] + kUvNudge;
        const float uRight = glyph->uv1[0] - kUvNudge;
        const float vBottom = glyph->uv1[1] + kUvNudge;
        const GlyphVertex b = Corner(*glyph, w + 1.0f, 0.0f, uRight, vBottom, batch.colour);
        const GlyphVertex t = Corner(*glyph, 0.0f, h + 1.0f, uLeft, vTop, batch.colour);
        const GlyphVertex o = Corner(*glyph, 0.0f, 0.0f, uLeft, vBottom, batch.colour);
        const GlyphVertex d = Corner(*glyph, w + 1.0f, h + 1.0f, uRight, vTop, batch.colour);
        // The two triangles share the edge from b to t. SplitAt reads the list in threes, so the
        // grouping must stay.
        batch.vertices.insert(batch.vertices.end(), {b, t, o, d, t, b});
    }
}

void GlyphBatch::ComputeBounds()
{
    constexpr float kBig = std::numeric_limits<float>::max();
    float layerMin[2] = {kBig, kBig};
    float layerMax[2] = {-kBig, -kBig};
    for (GlyphPageBatch& batch : m_pageBatches) {
        float minX = kBig, minY = kBig, maxX = -kBig, maxY = -kBig;
        for (const GlyphVertex& v : batch.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        // An empty batch still has the start values, which do not fit an int.
        if (batch.vertices.empty())
            continue;
        batch.minX = static_cast<int>(std::floor(minX));
        batch.minY = static_cast<int>(std::floor(minY));
        batch.maxX = static_cast<int>(std::ceil(maxX));
        batch.maxY = static_cast<int>(std::ceil(maxY));
        layerMin[0] = std::min(layerMin[0], minX), layerMin[1] = std::min(layerMin[1], minY);
        layerMax[0] = std::max(layerMax[0], maxX), layerMax[1] = std::max(layerMax[1], maxY);
    }
    if (layerMin[0] > layerMax[0]) {
        std::fill(std::begin(m_bounds), std::end(m_bounds), 0);
        return;
    }
    m_bounds[0] = static_cast<int>(std::floor(layerMin[0]));
    m_bounds[1] = static_cast<int>(std::floor(layerMin[1]));
    m_bounds[2] = static_cast<int>(std::ceil(layerMax[0]));
    m_bounds[3] = static_cast<int>(std::ceil(layerMax[1]));
}

void GlyphBatch::ApplyEffects()
{
    // Bending rebuilds the vertices, so it comes before the colours; alpha comes last because it
    // replaces the alpha the stops wrote.
    if (m_bendRadius != 0.0f)
        Bend(m_bendRadius);
    if (m_stops.size() >= 2) {
        const float minY = static_cast<float>(GetMinY());
        // The lower limit of 1 avoids a division by zero. With y bounds -2 to 18, a vertex at 8
        // gets a blend of 0.5. The positions of the first two stops are not read.
        const float range = std::max(1.0f, static_cast<float>(GetMaxY()) - minY);
        for (GlyphPageBatch& batch : m_pageBatches) {
            for (GlyphVertex& v : batch.vertices)
                v.colour = LerpColour(m_stops[0].colour, m_stops[1].colour, (v.y - minY) / range);
        }
        for (std::size_t i = 2; i < m_stops.size(); ++i)
            SplitAt(m_stops[i]);
    }
    if (m_useAlpha) {
        for (GlyphPageBatch& batch : m_pageBatches) {
            for (GlyphVertex& v : batch.vertices)
                v.colour = Colour((v.colour.argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(m_alpha) << 24));
        }
    }
}

void GlyphBatch::Bend(float radius)
{
    // Starts again from the straight line, since an earlier bend overwrote the positions.
    // LayoutLine clears m_bent, so the flag is set after it.
    LayoutLine();
    m_bent = true;
    // k is degrees per unit of arc and e half the angle the line spans. For radius 100 and width
    // 200 they are about 0.573 and 57.3, so the line starts at 147.3 degrees and its middle is at
    // 90, the top.
    const float k = 360.0f / (2.0f * std::numbers::pi_v<float> * radius);
    const float e = m_width * k / 2.0f;
    for (const auto& glyph : m_glyphs) {
        const float x = glyph->position[0];
        const float y = glyph->position[1];
        const float anchor = Radians(90.0f - (k * x - e));
        glyph->position[0] = (y + radius) * std::cos(anchor);
        glyph->position[1] = (y + radius) * std::sin(anchor);
        // The tilt is taken at the middle of the glyph, so the letter follows the curve there; it
        // is 0 at the middle of the line.
        glyph->angle = Radians(-((x + glyph->quadSize[0] / 2.0f - glyph->margin[0]) * k - e));
    }
    BuildBatches();
}

void GlyphBatch::SplitAt(const ColourStop& stop)
{
    const float yCut = static_cast<float>(GetMinY() + GetMaxY()) * stop.position;
    for (GlyphPageBatch& batch : m_pageBatches) {
        // The triangle pointers look into the old vertices, so the output goes to a list of its
        // own.
        std::vector<GlyphVertex> result;
        result.reserve(batch.vertices.size());
        for (std::size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
            const GlyphVertex* tri[3] = {&batch.vertices[i], &batch.vertices[i + 1], &batch.vertices[i + 2]};
            bool above[3];
            for (int j = 0; j < 3; ++j)
                above[j] = tri[j]->y - yCut > kPlaneEpsilon;
            if (above[0] == above[1] && above[1] == above[2]) {
                result.insert(result.end(), {*tri[0], *tri[1], *tri[2]});
                continue;
            }
            // The vertex alone on its side, then the other two in winding order.
            const int lone = above[0] != above[1] && above[0] != above[2] ? 0 : (above[1] != above[0] ? 1 : 2);
            const GlyphVertex& a = *tri[lone];
            const GlyphVertex& b = *tri[(lone + 1) % 3];
            const GlyphVertex& c = *tri[(lone + 2) % 3];
            const GlyphVertex p = PointOnPlane(a, b, yCut, stop.colour);
            const GlyphVertex q = PointOnPlane(a, c, yCut, stop.colour);
            // One triangle becomes three, the tip and the two halves of the remaining quad, with
            // the winding kept.
            result.insert(result.end(), {a, p, q, p, b, c, p, c, q});
        }
        batch.vertices = std::move(result);
    }
}

}  // namespace Brimsel
