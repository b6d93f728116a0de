#pragma once

// The fixed-function emulation program: world, view, projection and texture-0
// transforms with row vectors, the classic lighting formula with material,
// global ambient and up to eight directional lights, texture stage 0 and the
// alpha test.

namespace Platform {

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;

}  // namespace Platform
