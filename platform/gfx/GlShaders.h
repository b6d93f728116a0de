#pragma once

// The fixed-function emulation program: world, view, projection and texture-0
// transforms with row vectors, the classic lighting formula with material,
// global ambient and up to eight directional lights, texture stage 0 and the
// alpha test.

#include <string>

namespace Platform {

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;

// Compiles one GL shader of the kind (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER);
// 0 with the compiler's log in failure when it does not compile.
unsigned int CompileGlShader(unsigned int kind, const char* source, std::string& failure);

}  // namespace Platform
