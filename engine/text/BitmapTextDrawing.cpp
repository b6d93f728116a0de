/*
 * Draws laid-out text with one triangle strip per font page. DrawTextEx lays the text out into the
 * font's scratch, sorts the quads into per-page corner and colour lists, sets up the world matrix
 * and sends each page that has glyphs to the device. The scratch is shared by all draws of a font,
 * so draws of the same font must not overlap.
 */
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapTextDrawScratch.h"
#include "engine/text/TextDrawScope.h"

namespace Brimsel {
namespace {

constexpr std::size_t kCornersPerGlyph = 6;

}  // namespace

// Expects six corners for each entry in glyphColours. The sixth corner of a glyph holds the next
// glyph's position but this glyph's colour; it belongs only to zero-area triangles, so the
// mismatch never shows.
void BuildGlyphStripVertices(BitmapTextDrawScratch::Page& page)
{
    page.vertices.resize(page.corners.size());
    for (std::size_t i = 0; i < page.corners.size(); ++i) {
        const GlyphStripCorner& corner = page.corners[i];
        ImmediateVertex& vertex = page.vertices[i];
        vertex.x = corner.x;
        vertex.y = corner.y;
        vertex.z = 0.0f;
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 1.0f;
        vertex.u = corner.u;
        vertex.v = corner.v;
        vertex.diffuse = page.glyphColours[i / kCornersPerGlyph];
    }
}

void BitmapFont::DrawText(Utf8Iterator text, Vector3 position, std::uint32_t argb, float scale, int flags,
                          float wrapWidth, float boxHeight, const float* clip, float rotation)
{
    DrawTextEx(text, position, Colour(argb), scale, flags, 1.0f, clip, rotation, wrapWidth, boxHeight);
}

void BitmapFont::DrawTextEx(Utf8Iterator text, Vector3 position, Colour colour, float scale, int flags,
                            float lineSpacing, const float* clip, float rotation, float wrapWidth, float boxHeight)
{
    if (text.GetCurrent() == nullptr || *text.GetCurrent() == '\0')
        return;
    if (!m_scratch)
        m_scratch = std::make_unique<BitmapTextDrawScratch>();
    BitmapTextDrawScratch& scratch = *m_scratch;

    LayOutBitmapText(*this, text, position, colour, scale, flags, lineSpacing, clip, wrapWidth, boxHeight,
                     scratch.layout);

    scratch.pages.resize(m_pageTextures.size());
    // clear keeps the capacity, so repeated draws of similar text need few allocations.
    for (BitmapTextDrawScratch::Page& page : scratch.pages) {
        page.corners.clear();
        page.glyphColours.clear();
    }
    for (const BitmapGlyphQuad& quad : scratch.layout.quads) {
        // The index is not checked here; it relies on the layout placing only glyphs whose page
        // the font has.
        BitmapTextDrawScratch::Page& page = scratch.pages[static_cast<std::size_t>(quad.page)];
        AppendGlyphStrip(page.corners, quad);
        page.glyphColours.push_back(quad.argb);
    }

    TextDrawScope scope;
    MatrixStack& world = scope.World();
    world.current.Scale(scale, scale, 1.0f);
    world.RotateZ(rotation);
    // The offset is in the layout's local units, so it has to pass through the scale and rotation
    // together with the glyphs.
    world.current.Translate(0.0f, scratch.layout.verticalOffset, 0.0f);
    scope.Place(position);

    for (std::size_t index = 0; index < scratch.pages.size(); ++index) {
        BitmapTextDrawScratch::Page& page = scratch.pages[index];
        if (page.glyphColours.empty())
            continue;
        BuildGlyphStripVertices(page);
        // Strips of six vertices per glyph: batches of 600 never split a glyph.
        DrawTextStrip(m_pageTextures[index], page.vertices);
    }
}

}  // namespace Brimsel
