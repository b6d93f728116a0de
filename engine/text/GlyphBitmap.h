#pragma once

#include <cstdint>

namespace Brimsel {

enum GlyphEffect : std::uint8_t {
    kGlyphPlain = 0,
    kGlyphOutline = 1,
    kGlyphGlow = 2,
    kGlyphInnerShade = 3,
};

inline constexpr std::uint32_t kClearWhite = 0x00FFFFFFu;

// The transparent margin around a glyph bitmap that leaves room for its effect.
struct GlyphMargin {
    int x = 0;
    int y = 1;
};
GlyphMargin MarginForEffect(std::uint8_t effect, std::uint8_t effectSize);

// Writes a coverage bitmap of rows x width bytes into a W x H white image at
// (marginX, marginY), alpha = coverage. Rows of the source are pitch bytes
// apart; a negative pitch means the bottom row is stored first.
void CopyCoverage(const std::uint8_t* buffer, int width, int rows, int pitch, std::uint32_t* image, int imageWidth,
                  int marginX, int marginY);

// The effects work on alpha only; the colour stays white.
void ApplyOutline(std::uint32_t* image, int width, int height, int effectSize);
void ApplyGlow(std::uint32_t* image, int width, int height, int radius);
void ApplyInnerShade(std::uint32_t* image, int width, int height, int radius);
void ApplyGlyphEffect(std::uint32_t* image, int width, int height, std::uint8_t effect, std::uint8_t effectSize);

}  // namespace Brimsel
