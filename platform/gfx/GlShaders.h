#pragma once

// The fixed-function emulation program: world, view, projection and texture-0
// transforms with row vectors, the classic lighting formula with material,
// global ambient and up to eight directional lights, texture stage 0 and the
// alpha test.

#include "platform/gfx/ShaderProgram.h"

#include <string>
#include <vector>

namespace Platform {

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;

// Compiles one GL shader of the kind (GL_VERTEX_SHADER, GL_FRAGMENT_SHADER);
// 0 with the compiler's log in failure when it does not compile.
unsigned int CompileGlShader(unsigned int kind, const char* source, std::string& failure);

// Compiles both stages and links them into a new program, its inputs bound
// to the attribute locations of their usages first. program is the new name
// (0 when a stage does not compile; the caller deletes it otherwise); false,
// with the reason in failure, unless it linked.
bool LinkGlProgram(unsigned int& program, const char* vertexSource, const char* fragmentSource,
                   const std::vector<ProgramAttribute>& attributes, std::string& failure);

}  // namespace Platform
