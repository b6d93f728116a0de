#include "tools/zestrel-assets/TextureBuilder.h"

#include "engine/render/PixelFormat.h"
#include "engine/resources/EngineTextureFormats.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/TextureFileWriter.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/HudTextureBuilder.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Brimsel::ProceduralImage;

constexpr std::uint8_t kTex2A8R8G8B8 = 8;

// Rounds up to the next power of two: 200 gives 8 (256), 100 gives 7 (128), and 0 or 1 gives 0.
// The size may be at most 2^31, or the shift would run out of bits.
std::uint8_t Log2(std::uint32_t size)
{
    std::uint8_t log2 = 0;
    while ((1u << log2) < size)
        ++log2;
    return log2;
}

// The maker logo: a warm band with a darker checkered frieze across it.
ProceduralImage Logo()
{
    ProceduralImage image = Brimsel::MakeGradient(200, 100, 0xFFFFB020u, 0xFFFF6010u, 0xFFE04010u, 0xFFA01808u);
    // The second colour has zero alpha and serves as a mask: the loop copies only the other cells,
    // and the gradient stays visible between them.
    const ProceduralImage frieze = Brimsel::MakeCheckerboard(200, 100, 10, 0xFF401008u, 0x00000000u);
    for (std::uint32_t y = 40; y < 60; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            if ((frieze.At(x, y) >> 24) != 0)
                image.pixels[std::size_t{y} * image.width + x] = frieze.At(x, y);
    return image;
}

// The play-field background: dark wood shading from top to bottom.
ProceduralImage Background()
{
    return Brimsel::MakeGradient(256, 256, 0xFF6B4423u, 0xFF5A381Cu, 0xFF3B2412u, 0xFF2E1C0Eu);
}

}  // namespace

std::vector<std::uint8_t> Tex2Of(const ProceduralImage& image)
{
    const std::uint8_t log2Width = Log2(image.width);
    const std::uint8_t log2Height = Log2(image.height);
    const std::uint32_t canvasWidth = 1u << log2Width;
    const std::uint32_t canvasHeight = 1u << log2Height;
    // Zero is a fully transparent pixel, so the area outside the picture does not show. The 200 by
    // 100 logo leaves 56 columns and 28 rows of it; the 256 by 256 background leaves none.
    std::vector<std::uint32_t> canvas(std::size_t{canvasWidth} * canvasHeight, 0);
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            canvas[std::size_t{y} * canvasWidth + x] = image.At(x, y);
    const std::vector<std::uint8_t> pixels = Brimsel::PackPixels(PixelFormatOf(TextureFormat::A8R8G8B8), canvas);
    // The format code must agree with the format given to PackPixels above. The picture size is
    // stored in 16 bits, so neither side may exceed 65535.
    const Brimsel::TextureFileFormat::Tex2Header header{Brimsel::TextureFileFormat::Tex2::kClassUncompressed |
                                                            kTex2A8R8G8B8,
                                                        log2Width,
                                                        log2Height,
                                                        1,
                                                        static_cast<std::uint16_t>(image.width),
                                                        static_cast<std::uint16_t>(image.height)};
    return Brimsel::TextureFileFormat::WriteTex2File(header, pixels);
}

void AddStandInTextures(ArchiveWriter& archive)
{
    archive.AddFile("fruit/textures/TL_logo.tex", Tex2Of(Logo()));
    archive.AddFile("fruit/textures/gb_game.tex", Tex2Of(Background()));
    AddHudTextures(archive);
}
