/*
 * Checks glyph rendering, caching and kerning against a real DejaVu font. FontManager is a
 * process-wide singleton behind both the FreeType start and the glyph cache, so a test that opens
 * a face first shuts it down and starts it at a known scale. GetGlyph hands out a record owned by
 * the caller, while the pixels stay on cache pages shared between requests. Later tests leave the
 * fixture aside to control the start themselves, for cases such as a failed start, a face
 * outliving its library, and cut or junk font data.
 */
#include "engine/text/FreeTypeFace.h"
#include "engine/text/FontManager.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Brimsel::FontManager;
using Brimsel::FreeTypeFace;

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// An absent file gives an empty vector rather than an error; OpenMemory then returns null and the
// caller's ASSERT reports it.
std::vector<std::uint8_t> FontBytes()
{
    std::ifstream in(kFontPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Handed to InitWith in place of the real library start, so that the failure path runs without a
// real shortage of memory.
FT_Error FailingStart(FT_Library* library)
{
    *library = nullptr;
    return FT_Err_Out_Of_Memory;
}

std::size_t PageCount() { return FontManager::GetInstance().GetGlyphCache()->GetPageCount(); }

// Each test starts FreeType afresh at the given scale, with an empty cache.
class FreeTypeFaceTest : public testing::Test {
protected:
    // Can be called again within a test to change the scale. The assignment opens the new face
    // before it destroys the old one, whose library is gone by then, so the face destructor has to
    // cope with that.
    void Start(float scale)
    {
        FontManager::GetInstance().Shutdown();
        ASSERT_TRUE(FontManager::GetInstance().Init(scale, 1.0f));
        face = FreeTypeFace::OpenMemory(FontBytes(), 0);
        ASSERT_NE(face, nullptr);
    }
    void SetUp() override { Start(1.0f); }
    void TearDown() override
    {
        face.reset();
        FontManager::GetInstance().Shutdown();
    }

    std::unique_ptr<FreeTypeFace> face;
};

TEST_F(FreeTypeFaceTest, ACachedGlyphIsRenderedOnceAndSharedByKey)
{
    auto first = face->GetGlyph('g', 24.0f, 0, 0);
    ASSERT_NE(first, nullptr);
    const auto* cache = FontManager::GetInstance().GetGlyphCache();
    Brimsel::GlyphNode* node = cache->Find(FreeTypeFace::GlyphKey1('g', 0), FreeTypeFace::GlyphKey2(24.0f, 0, 0));
    ASSERT_NE(node, nullptr);
    // Taken before the second request: an unchanged count afterwards shows that no glyph was added
    // for it.
    const std::size_t glyphs = node->page->GetGlyphCount();

    auto second = face->GetGlyph('g', 24.0f, 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get()) << "every caller owns its record";
    EXPECT_EQ(second->page, first->page);
    EXPECT_EQ(second->uv0[0], first->uv0[0]);
    EXPECT_EQ(second->uv0[1], first->uv0[1]);
    EXPECT_EQ(node->page->GetGlyphCount(), glyphs);

    // Another size, effect or face id is another glyph.
    auto bigger = face->GetGlyph('g', 25.0f, 0, 0);
    ASSERT_NE(bigger, nullptr);
    EXPECT_NE(bigger->uv0[0] + bigger->uv0[1], first->uv0[0] + first->uv0[1]);
    EXPECT_EQ(node->page->GetGlyphCount(), glyphs + 1);

    EXPECT_EQ(first->codePoint, 'g');
    EXPECT_EQ(first->face, face.get());
    EXPECT_LT(first->baselineOffset, 0.0f) << "a descender reaches below the baseline";
    // Pages are 256 texels high, and the texture span takes in one row more than the quad size: a
    // span of 21 rows goes with a quadSize of 20.
    EXPECT_FLOAT_EQ(first->quadSize[1], first->uv1[1] * 256.0f - first->uv0[1] * 256.0f - 1.0f);
}

TEST_F(FreeTypeFaceTest, EffectsWidenTheGlyphByTheirMargins)
{
    auto plain = face->GetGlyph('H', 20.0f, 0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->margin[0], 0.0f);
    EXPECT_FLOAT_EQ(plain->margin[1], 1.0f);
    for (std::uint8_t effect : {std::uint8_t{1}, std::uint8_t{2}}) {
        auto widened = face->GetGlyph('H', 20.0f, 3, effect);
        ASSERT_NE(widened, nullptr);
        // The margin is the plain one plus the effect width of 3 plus 1. It applies on both sides,
        // hence the quad grows by 2 x 4 = 8.
        EXPECT_FLOAT_EQ(widened->margin[0], 4.0f);
        EXPECT_FLOAT_EQ(widened->margin[1], 5.0f);
        EXPECT_FLOAT_EQ(widened->quadSize[0], plain->quadSize[0] + 8.0f) << int{effect};
        EXPECT_FLOAT_EQ(widened->quadSize[1], plain->quadSize[1] + 8.0f) << int{effect};
        EXPECT_FLOAT_EQ(widened->advance, plain->advance) << "the advance is the bitmap width";
    }
    auto shaded = face->GetGlyph('H', 20.0f, 3, 3);
    ASSERT_NE(shaded, nullptr);
    EXPECT_FLOAT_EQ(shaded->quadSize[0], plain->quadSize[0]);
    EXPECT_FLOAT_EQ(shaded->quadSize[1], plain->quadSize[1]);
}

TEST_F(FreeTypeFaceTest, ABlankGlyphIsOnePixelHighAndAsWideAsItsAdvance)
{
    auto space = face->GetGlyph(' ', 30.0f, 0, 0);
    ASSERT_NE(space, nullptr);
    EXPECT_FLOAT_EQ(space->quadSize[1], 1.0f);
    EXPECT_GE(space->advance, 5.0f);
    EXPECT_FLOAT_EQ(space->quadSize[0], space->advance);
    EXPECT_FLOAT_EQ(space->margin[0], 0.0f);
    EXPECT_FLOAT_EQ(space->margin[1], 0.0f);
}

TEST_F(FreeTypeFaceTest, AHigherScaleRendersMorePixelsForTheSameLayoutSize)
{
    auto atOne = face->GetGlyph('W', 20.0f, 0, 0);
    ASSERT_NE(atOne, nullptr);
    // The record from the first start is owned here and survives, but its face belongs to that
    // start, so from here on just its numbers are read.
    Start(2.0f);
    auto atTwo = face->GetGlyph('W', 20.0f, 0, 0);
    ASSERT_NE(atTwo, nullptr);
    EXPECT_NEAR(atTwo->quadSize[0], atOne->quadSize[0], 1.0f);
    EXPECT_NEAR(atTwo->advance, atOne->advance, 1.0f);
    const Brimsel::GlyphNode* node = FontManager::GetInstance().GetGlyphCache()->Find(
        FreeTypeFace::GlyphKey1('W', 0), FreeTypeFace::GlyphKey2(20.0f, 0, 0));
    ASSERT_NE(node, nullptr);
    // The cache node counts rendered pixels and the record layout units, so at scale 2 a quad 20
    // wide is a node 40 wide.
    EXPECT_FLOAT_EQ(static_cast<float>(node->glyphWidth), atTwo->quadSize[0] * 2.0f);
}

TEST_F(FreeTypeFaceTest, AGlyphTooLargeForAPageIsRefusedAndLeavesNoPageBehind)
{
    ASSERT_NE(face->GetGlyph('a', 12.0f, 0, 0), nullptr);
    ASSERT_EQ(PageCount(), 1u);
    // At 176 the W is 255 pixels wide: within the page, but not with its padding.
    for (float size : {176.0f, 400.0f}) {
        // Repeated because a page opened for each refused glyph would add up: two sizes times
        // three attempts would leave 7 pages instead of 1.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_EQ(face->GetGlyph('W', size, 0, 0), nullptr) << size;
    }
    EXPECT_EQ(PageCount(), 1u);
}

TEST_F(FreeTypeFaceTest, KerningPullsAVTogetherAndScalesWithTheLayout)
{
    const float kerning = face->GetKerning('A', 'V', 40.0f);
    EXPECT_LT(kerning, 0.0f);
    EXPECT_FLOAT_EQ(face->GetKerning('H', 'H', 40.0f), 0.0f);
    Start(2.0f);
    EXPECT_NEAR(face->GetKerning('A', 'V', 40.0f), kerning, 0.5f);
}

TEST_F(FreeTypeFaceTest, FlushUploadsEveryDirtyPage)
{
    auto glyph = face->GetGlyph('x', 16.0f, 0, 0);
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->page->IsDirty());
    FontManager::GetInstance().FlushGlyphCache();
    EXPECT_FALSE(glyph->page->IsDirty());
    // A new glyph on the page that was just flushed has to mark it dirty again, or the next flush
    // would pass over its pixels.
    ASSERT_NE(face->GetGlyph('y', 16.0f, 0, 0), nullptr);
    EXPECT_TRUE(glyph->page->IsDirty());
}

TEST(FontManager, AFailedStartReportsItAndEveryRequestFails)
{
    FontManager& manager = FontManager::GetInstance();
    manager.Shutdown();
    ASSERT_TRUE(manager.Init(1.0f, 1.0f));
    auto face = FreeTypeFace::OpenMemory(FontBytes(), 0);
    ASSERT_NE(face, nullptr);
    manager.Shutdown();
    // The face outlives its library: it must neither use nor release the old handle.
    EXPECT_EQ(face->GetGlyph('A', 12.0f, 0, 0), nullptr);

    EXPECT_FALSE(manager.InitWith(1.0f, 1.0f, &FailingStart));
    EXPECT_STREQ(manager.GetErrorText(), "Freetype failed to initialize");
    EXPECT_FALSE(manager.IsInitialised());
    EXPECT_EQ(face->GetGlyph('A', 12.0f, 0, 0), nullptr);
    EXPECT_FLOAT_EQ(face->GetKerning('A', 'V', 12.0f), 0.0f);
    EXPECT_EQ(FreeTypeFace::OpenMemory(FontBytes(), 0), nullptr);
    face.reset();
    manager.Shutdown();
}

TEST(FontManager, TheScratchBufferGrowsAndIsReused)
{
    FontManager& manager = FontManager::GetInstance();
    std::uint8_t* small = manager.GetScratch(64);
    std::memset(small, 1, 64);
    // A smaller request gets the same memory, so what one caller wrote lasts only until the next
    // one writes there. After the larger request the old pointer is no longer used, since growing
    // may move the buffer.
    EXPECT_EQ(manager.GetScratch(16), small);
    std::uint8_t* large = manager.GetScratch(1 << 20);
    std::memset(large, 2, 1 << 20);
    EXPECT_EQ(manager.GetScratch(100), large);
}

TEST(FreeTypeFaceFile, AFaceIsReadThroughTheFileSystems)
{
    FontManager& manager = FontManager::GetInstance();
    manager.Shutdown();
    ASSERT_TRUE(manager.Init(1.0f, 1.0f));
    const MountedFolder fonts("/usr/share/fonts/truetype/dejavu");

    auto face = FreeTypeFace::OpenFile("DejaVuSans-Bold.ttf", 2);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetFaceId(), 2);
    EXPECT_NE(face->GetGlyph('Z', 18.0f, 0, 0), nullptr);
    EXPECT_EQ(FreeTypeFace::OpenFile("missing.ttf", 2), nullptr);

    face.reset();
    manager.Shutdown();
}

TEST(FreeTypeFaceFile, ADamagedFontIsRefusedOrDrawsNothingButNeverCrashes)
{
    FontManager& manager = FontManager::GetInstance();
    manager.Shutdown();
    ASSERT_TRUE(manager.Init(1.0f, 1.0f));
    const std::vector<std::uint8_t> whole = FontBytes();
    // Keeps the lengths below meaningful: a third of the file is then well past 4096 bytes, and
    // taking 1000 off cannot wrap round.
    ASSERT_GT(whole.size(), 100000u);
    // From nothing, through 11 bytes, one short of the 12-byte header a TrueType file starts with,
    // to a file missing just its end.
    for (std::size_t length : {std::size_t{0}, std::size_t{11}, std::size_t{200}, std::size_t{4096}, whole.size() / 3,
                               whole.size() / 2, whole.size() - 1000}) {
        std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        auto face = FreeTypeFace::OpenMemory(std::move(cut), 1);
        if (face == nullptr)
            continue;
        for (std::uint32_t c : {U'A', U'V', U'\u00e9', U'\u0416', U'\u2603'}) {
            auto glyph = face->GetGlyph(c, 24.0f, 2, 1);
            if (glyph != nullptr) {
                EXPECT_LE(glyph->quadSize[0], 256.0f);
            }
        }
        // The value does not matter for a damaged font; the call just has to return.
        face->GetKerning('A', 'V', 24.0f);
    }
    std::vector<std::uint8_t> junk(5000, 0x5A);
    EXPECT_EQ(FreeTypeFace::OpenMemory(std::move(junk), 1), nullptr);
    EXPECT_EQ(FreeTypeFace::OpenMemory({}, 1), nullptr);
    manager.Shutdown();
}

}  // namespace
