// A scalable font as the game opens one, through the file layer: then a few
// glyphs of different scripts rendered plain and with each effect, and
// kerning measured. FreeType starts afresh per input, so no glyph of an
// earlier font is found in the shared cache.
#include "engine/text/FontManager.h"
#include "engine/text/FreeTypeFace.h"
#include "engine/text/GlyphBitmap.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Brimsel;
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile("fonts/fuzz.ttf", {data, size});
    FontManager::GetInstance().Shutdown();
    if (!FontManager::GetInstance().Init(1.0f, 1.0f))
        return 0;
    if (std::unique_ptr<FreeTypeFace> face = FreeTypeFace::OpenFile("fonts/fuzz.ttf", 0)) {
        face->SetCharSize(24.0f);
        const std::uint8_t effects[] = {kGlyphPlain, kGlyphOutline, kGlyphGlow, kGlyphInnerShade};
        for (const std::uint32_t codePoint : {0x41u, 0x67u, 0x20u, 0xE9u, 0x3042u, 0x1F34Eu}) {
            for (const std::uint8_t effect : effects) {
                if (auto glyph = face->GetGlyph(codePoint, 24.0f, effect == kGlyphPlain ? 0 : 2, effect)) {
                    Fuzz::Use(glyph->advance + glyph->baselineOffset + glyph->uv0[0] + glyph->uv1[1]);
                    Fuzz::Use(glyph->quadSize[0] + glyph->quadSize[1]);
                }
            }
        }
        Fuzz::Use(face->GetKerning(0x41u, 0x56u, 24.0f));
        Fuzz::Use(face->GetKerning(0x54u, 0x6Fu, 9.0f));
    }
    FontManager::GetInstance().Shutdown();
    return 0;
}
