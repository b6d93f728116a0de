#pragma once

#include <cstdint>

namespace Brimsel {

class FreeTypeFace;
class GlyphPage;

// A glyph handed to text layout: its place in the atlas and its measures in
// layout units (rendering scale taken out).
struct GlyphInstance {
    std::uint32_t codePoint = 0;
    float size = 0.0f;
    float advance = 0.0f;
    float baselineOffset = 0.0f;  // where the bitmap's bottom lies relative to the baseline
    GlyphPage* page = nullptr;
    float uv0[2] = {0.0f, 0.0f};
    float uv1[2] = {0.0f, 0.0f};
    float margin[2] = {0.0f, 0.0f};
    float position[2] = {0.0f, 0.0f};
    float quadSize[2] = {0.0f, 0.0f};
    float angle = 0.0f;
    FreeTypeFace* face = nullptr;
};

}  // namespace Brimsel
