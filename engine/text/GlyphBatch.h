#pragma once

#include "engine/core/Colour.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/text/GlyphInstance.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Brimsel {

class FreeTypeFace;
class GlyphPage;

// One vertex of laid-out text: position, normal, ARGB colour, texture
// coordinates; the layout of the immediate-drawing vertex.
struct GlyphVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 1.0f;
    Colour colour{0xFFFFFFFFu};
    float u = 0.0f, v = 0.0f;
};
// Batches go to the immediate drawing calls as they are, without a copy.
static_assert(std::is_standard_layout_v<GlyphVertex> && sizeof(GlyphVertex) == sizeof(ImmediateVertex));
static_assert(offsetof(GlyphVertex, x) == offsetof(ImmediateVertex, x) &&
              offsetof(GlyphVertex, nx) == offsetof(ImmediateVertex, nx) &&
              offsetof(GlyphVertex, colour) == offsetof(ImmediateVertex, diffuse) &&
              offsetof(GlyphVertex, u) == offsetof(ImmediateVertex, u) &&
              offsetof(GlyphVertex, v) == offsetof(ImmediateVertex, v));

struct ColourStop {
    Colour colour;
    float position = 0.0f;
};

// The part of a layer on one glyph page: a triangle list, six vertices per glyph.
struct GlyphPageBatch {
    GlyphPage* page = nullptr;
    std::vector<GlyphVertex> vertices;
    int minX = 0, maxY = 0, maxX = 0, minY = 0;
    Colour colour{0xFFFFFFFFu};
    std::vector<const GlyphInstance*> glyphs;
};

// One layer of a FreeType text: a single line of glyphs of one face, size
// and effect, laid out left to right on the baseline, optionally bent round
// a circle and coloured by stops. Configure it, then Build.
class GlyphBatch {
public:
    void SetFace(FreeTypeFace* face) { m_face = face; }
    void SetSize(float size) { m_size = size; }
    void SetText(std::string text) { m_text = std::move(text); }
    void SetEffect(int effect, int effectSize) { m_effect = effect, m_effectSize = effectSize; }
    void SetSpacing(int spacing) { m_spacing = spacing; }
    void SetAlpha(std::uint8_t alpha) { m_alpha = alpha, m_useAlpha = true; }
    void SetBendRadius(float radius) { m_bendRadius = radius; }
    // Appends a stop; on a built layer its geometry is split at the stop at once.
    void SetColour(Colour colour, float position);

    // All four steps, as a draw does on a layer that is not built.
    void Build();
    void BuildGlyphs();
    void LayoutLine();
    void BuildBatches();
    void ApplyEffects();

    bool IsBuilt() const { return m_batchesBuilt; }
    bool IsBent() const { return m_bent; }
    float GetWidth() const { return m_width; }
    int GetMinX() const { return m_bounds[0]; }
    int GetMinY() const { return m_bounds[1]; }
    int GetMaxX() const { return m_bounds[2]; }
    int GetMaxY() const { return m_bounds[3]; }
    const std::vector<std::unique_ptr<GlyphInstance>>& GetGlyphs() const { return m_glyphs; }
    const std::vector<GlyphPageBatch>& GetPageBatches() const { return m_pageBatches; }

private:
    void BuildVertices(GlyphPageBatch& batch) const;
    void ComputeBounds();
    void Bend(float radius);
    void SplitAt(const ColourStop& stop);

    int m_bounds[4] = {0, 0, 0, 0};
    std::uint8_t m_alpha = 255;
    bool m_useAlpha = false;
    std::vector<ColourStop> m_stops;
    float m_bendRadius = 0.0f;
    int m_spacing = 0;
    int m_effectSize = 0;
    int m_effect = 0;
    float m_size = 0.0f;
    FreeTypeFace* m_face = nullptr;
    std::vector<std::unique_ptr<GlyphInstance>> m_glyphs;
    std::vector<GlyphPageBatch> m_pageBatches;
    std::string m_text;
    bool m_glyphsBuilt = false;
    bool m_batchesBuilt = false;
    bool m_bent = false;
    float m_width = 0.0f;
};

}  // namespace Brimsel
