/*
 * Checks how glyph images are packed into texture pages, how coverage bytes and glyph effects are
 * turned into pixels, and when a page reaches the graphics device. A glyph passes from a pixel
 * buffer through the cache into a page, which marks itself dirty until its next upload. The
 * rectangle of a glyph includes a one-pixel border, so the size arithmetic adds 2 to each side.
 * The cache tests work on page memory and flags without setting up a display; the last test
 * creates a null device to follow the texture itself.
 */
#include "engine/text/GlyphCache.h"
#include "engine/text/GlyphBitmap.h"

#include "engine/render/DisplayManager.h"
#include "engine/render/Texture.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Brimsel::GlyphCache;
using Brimsel::GlyphNode;

std::vector<std::uint32_t> Filled(int w, int h, std::uint32_t value)
{
    // The product is formed as an int before the cast; the largest buffer asked for here is 257 x
    // 257 = 66049 pixels.
    return std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), value);
}

bool Overlap(const GlyphNode& a, const GlyphNode& b)
{
    // The right and bottom edges are exclusive, so rectangles that merely touch do not overlap:
    // one ending at 32 and one starting at 32 share no pixel.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(GlyphCache, FindsWhatWasAddedAndCopiesItInsideThePadding)
{
    GlyphCache cache(256, 256);
    std::vector<std::uint32_t> pixels = Filled(3, 2, 0xFFFFFFFFu);
    // Pixel (1, 0) differs from the rest, so a copy with a wrong offset or row stride shows up in
    // the checks below.
    pixels[1] = 0x80FFFFFFu;
    GlyphNode* node = cache.AddGlyph(pixels.data(), 3, 2, 0x4100, 0x05000000);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(cache.Find(0x4100, 0x05000000), node);
    // The second key differs in its lowest bit alone, so both keys must take part in the
    // comparison in full.
    EXPECT_EQ(cache.Find(0x4100, 0x05000001), nullptr);

    const Brimsel::GlyphPage& page = *node->page;
    EXPECT_TRUE(page.IsDirty());
    EXPECT_EQ(page.GetInfo().pixelFormat, PixelFormatOf(TextureFormat::A8R8G8B8));
    EXPECT_EQ(page.GetInfo().width, 256);
    const std::uint32_t* p = page.GetPixels();
    // The node's rectangle starts at the padding, so the glyph's own pixels begin one further
    // right and down.
    const int x = node->left + 1;
    const int y = node->top + 1;
    EXPECT_EQ(p[y * 256 + x], 0xFFFFFFFFu);
    EXPECT_EQ(p[y * 256 + x + 1], 0x80FFFFFFu);
    EXPECT_EQ(p[(y + 1) * 256 + x + 2], 0xFFFFFFFFu);
    EXPECT_EQ(p[(y - 1) * 256 + x], 0u) << "the padding stays transparent";
    EXPECT_EQ(p[y * 256 + x + 3], 0u);
    // The two corners treat the padding differently. uv0 starts at the glyph's first pixel, while
    // uv1 goes one row past the end of the two glyph rows (y + 2) to y + 3, which takes in the
    // lower padding.
    EXPECT_FLOAT_EQ(node->uv0[0], static_cast<float>(x) / 256.0f);
    EXPECT_FLOAT_EQ(node->uv1[1], static_cast<float>(y + 3) / 256.0f);

    // This test creates no display device, and the upload still has to clear the dirty flag.
    cache.GetPage(0).UploadIfDirty();
    EXPECT_FALSE(page.IsDirty());
}

TEST(GlyphCache, PackerFillsAPageWithoutOverlapThenOpensANewOne)
{
    // 30 x 30 glyphs take 32 x 32 with padding: 64 to a page.
    GlyphCache cache(256, 256);
    // 256 / 32 = 8 columns and 8 rows, hence exactly 64 places with no space left over.
    const std::vector<std::uint32_t> pixels = Filled(30, 30, 0xFFFFFFFFu);
    std::vector<GlyphNode*> nodes;
    // Keys count from 1 because a glyph whose keys are both 0 is refused.
    for (std::uint32_t i = 1; i <= 64; ++i)
        nodes.push_back(cache.AddGlyph(pixels.data(), 30, 30, i, 0));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        ASSERT_NE(nodes[i], nullptr) << i;
        EXPECT_EQ(nodes[i]->page, &cache.GetPage(0));
        EXPECT_LE(nodes[i]->right, 256);
        EXPECT_LE(nodes[i]->bottom, 256);
        // Comparing each glyph with those before it covers all 64 x 63 / 2 = 2016 pairs once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(*nodes[i], *nodes[j])) << i << " " << j;
    }
    EXPECT_EQ(cache.GetPageCount(), 1u);

    GlyphNode* next = cache.AddGlyph(pixels.data(), 30, 30, 65, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(cache.GetPageCount(), 2u);
    EXPECT_EQ(next->page, &cache.GetPage(1));
    EXPECT_NE(cache.GetPage(0).GetId(), cache.GetPage(1).GetId());
    // The first page is exactly full: even the smallest glyph goes to the new one.
    EXPECT_EQ(cache.AddGlyph(pixels.data(), 1, 1, 66, 0)->page, &cache.GetPage(1));
}

TEST(GlyphCache, AFullPageThatRefusesAGlyphIsNotUploadedAgain)
{
    // A 62 x 62 glyph takes 64 x 64 with its padding and so fills this page on its own.
    GlyphCache cache(64, 64);
    const std::vector<std::uint32_t> pixels = Filled(62, 62, 0xFFFFFFFFu);
    ASSERT_NE(cache.AddGlyph(pixels.data(), 62, 62, 1, 0), nullptr);
    // The flag is cleared first, so if page 0 is dirty at the end, the refused glyph must have set
    // it.
    cache.GetPage(0).UploadIfDirty();
    ASSERT_FALSE(cache.GetPage(0).IsDirty());

    GlyphNode* next = cache.AddGlyph(pixels.data(), 1, 1, 2, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, &cache.GetPage(1));
    EXPECT_FALSE(cache.GetPage(0).IsDirty());
    EXPECT_TRUE(cache.GetPage(1).IsDirty());
}

TEST(GlyphCache, RefusesGlyphsThatCannotFitAnEmptyPageAndLeavesNoPage)
{
    GlyphCache cache(256, 256);
    // Large enough for the biggest width and height in the table, so a size that was wrongly
    // accepted would still read inside the buffer.
    const std::vector<std::uint32_t> pixels = Filled(257, 257, 0xFFFFFFFFu);
    struct Case {
        int w, h;
        std::uint32_t key1, key2;
    };
    // The first four cases miss by the padding or more: 255 + 2 = 257 is already over 256. Then
    // come an empty width, an empty height and the key pair 0, 0, which is refused although its
    // size would fit.
    for (const Case& c : {Case{255, 10, 1, 0}, Case{256, 10, 2, 0}, Case{257, 10, 3, 0}, Case{10, 255, 4, 0},
                          Case{0, 10, 5, 0}, Case{10, 0, 6, 0}, Case{10, 10, 0, 0}}) {
        // Asking twice shows that a refusal leaves no entry that the second request could find.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(cache.AddGlyph(pixels.data(), c.w, c.h, c.key1, c.key2), nullptr) << c.w << "x" << c.h;
    }
    EXPECT_EQ(cache.GetPageCount(), 0u);
    // The largest glyph that fits, padding included.
    EXPECT_NE(cache.AddGlyph(pixels.data(), 254, 254, 7, 0), nullptr);
    // 254 + 2 = 256 fits exactly, and this is the first page the cache has opened.
    EXPECT_EQ(cache.GetPageCount(), 1u);
}

TEST(GlyphBitmap, CopiesRowsByPitchWhateverItsSign)
{
    // Two rows of three coverage bytes; the bytes past the width are junk.
    // With a negative pitch the buffer starts with the bottom row.
    const std::uint8_t down[] = {10, 20, 30, 99, 99, 40, 50, 60, 99, 99};
    // Rows are 4 bytes apart here, so the top row 10, 20, 30 lies at offset 4 and the next row is
    // reached by going back 4.
    const std::uint8_t up[] = {40, 50, 60, 99, 10, 20, 30, 99};
    struct Case {
        const std::uint8_t* buffer;
        int pitch;
    };
    for (const Case& c : {Case{down, 5}, Case{up, -4}}) {
        // The glyph goes to column 1, row 1 of an image 5 wide, so its rows land at indices 6 to 8
        // and 11 to 13 and a clear border remains around them.
        std::vector<std::uint32_t> image(5 * 4, Brimsel::kClearWhite);
        Brimsel::CopyCoverage(c.buffer, 3, 2, c.pitch, image.data(), 5, 1, 1);
        // Coverage becomes alpha and the colour stays white: 10 gives 0x0A and 60 gives 0x3C.
        const std::vector<std::uint32_t> expected = {
            0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x0AFFFFFF,
            0x14FFFFFF, 0x1EFFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x28FFFFFF, 0x32FFFFFF, 0x3CFFFFFF,
            0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF,
        };
        EXPECT_EQ(image, expected) << "pitch " << c.pitch;
    }
}

TEST(GlyphBitmap, OutlineStampsASoftRoundBrushAndGlowSpreadsCoverage)
{
    // A 3 x 3 solid block in the middle of a 15 x 15 image.
    std::vector<std::uint32_t> block(15 * 15, Brimsel::kClearWhite);
    // The block leaves 6 clear pixels on each side, more than the outline's radius of 3, so the
    // image edge does not cut the outline.
    for (int y = 6; y <= 8; ++y)
        for (int x = 6; x <= 8; ++x)
            block[y * 15 + x] = 0xFFFFFFFFu;

    std::vector<std::uint32_t> outline = block;
    Brimsel::ApplyGlyphEffect(outline.data(), 15, 15, Brimsel::kGlyphOutline, 2);  // radius 3
    // Brush value at distance d from the nearest stamping pixel: 255 x (1 - (d/3)^4).
    struct Probe {
        int x, y;
        std::uint32_t alpha;
    };
    // Results are truncated. At (5, 7) d = 1 gives 251.8, so 251; at (4, 7) d = 2 gives 204.6, so
    // 204; at d = 3 the brush has faded to 0. For (4, 4) the nearest block pixel is the corner (6,
    // 6), so d^4 = 8 x 8 = 64 and 255 x 17 / 81 gives 53.
    for (const Probe& p : {Probe{7, 7, 255}, Probe{5, 7, 251}, Probe{4, 7, 204}, Probe{3, 7, 0}, Probe{2, 7, 0},
                           Probe{4, 4, 53}, Probe{7, 10, 204}}) {
        EXPECT_EQ(outline[static_cast<std::size_t>(p.y * 15 + p.x)] >> 24, p.alpha) << p.x << "," << p.y;
    }

    std::vector<std::uint32_t> glow = block;
    Brimsel::ApplyGlyphEffect(glow.data(), 15, 15, Brimsel::kGlyphGlow, 3);
    // Spreading takes coverage from the middle of the block and carries it outwards: 2 pixels
    // outside there is some, 4 pixels outside there is none.
    EXPECT_LT(glow[7 * 15 + 7] >> 24, 255u);
    EXPECT_GT(glow[7 * 15 + 4] >> 24, 0u);
    EXPECT_EQ(glow[7 * 15 + 2] >> 24, 0u);
    // Glow may change alpha alone; the colour bits must stay white even where the pixel is clear.
    for (std::uint32_t pixel : glow)
        EXPECT_EQ(pixel & 0xFFFFFFu, 0xFFFFFFu);

    std::vector<std::uint32_t> shade = block;
    Brimsel::ApplyGlyphEffect(shade.data(), 15, 15, Brimsel::kGlyphInnerShade, 2);
    EXPECT_EQ(shade[7 * 15 + 4] >> 24, 0u) << "nothing outside the glyph";
    EXPECT_GT(shade[6 * 15 + 6] >> 24, 0u) << "the glyph's edge is shaded";
    EXPECT_LT(shade[6 * 15 + 6] >> 24, 255u);
}

}  // namespace

namespace {

TEST(GlyphPage, UploadMakesTheTextureAndLaterUploadsRemakeItsDeviceTexture)
{
    Platform::PresentParameters parameters;
    Platform::NullGraphicsDevice device(parameters);
    // Locals are destroyed in reverse order, so the page goes first, then this scope, and the
    // device whose address it was given last.
    const DisplayDeviceScope display(&device);

    Brimsel::GlyphPage page(64, 64, 1);
    page.UploadIfDirty();
    EXPECT_FALSE(page.GetTexture()) << "an empty page has nothing to upload";

    const std::uint32_t pixels[4] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x40FFFFFFu, 0x00FFFFFFu};
    ASSERT_NE(page.AddGlyph(pixels, 2, 2, 1, 2), nullptr);
    page.UploadIfDirty();
    ASSERT_TRUE(page.GetTexture());
    // The cast yields null if the page made some other kind of texture, so it is checked before
    // use.
    auto* texture = dynamic_cast<Brimsel::Texture2D*>(page.GetTexture().Get());
    ASSERT_NE(texture, nullptr);
    const auto first = texture->GetDeviceTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 64u);

    ASSERT_NE(page.AddGlyph(pixels, 2, 2, 3, 4), nullptr);
    page.UploadIfDirty();
    // The same texture object is asked again, so the page keeps that object across uploads and the
    // device texture behind it is what changes.
    EXPECT_NE(texture->GetDeviceTexture(), nullptr);
    EXPECT_NE(texture->GetDeviceTexture(), first) << "the new glyph reaches a new device texture";
}

}  // namespace
