/*
 * Turns GLSL source into linked GL programs and holds the shader pair that reproduces
 * fixed-function rendering. The vertex shader takes positions to clip space and works out texture
 * coordinates and lit colours; the fragment shader combines those with texture stage 0, adds the
 * specular colour and applies the alpha test. Uniforms::Find looks up the uniforms by the names
 * spelled in these strings, and SendEmulationUniforms passes source, operation and compare codes
 * through as plain integers, so names and codes have to change on both sides together. A GL
 * context must be current on the calling thread.
 */
#include "platform/gfx/GlShaders.h"

// Makes glcorearb.h declare the GL functions themselves and not just their pointer types, so it
// has to be defined before that header is included.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>

namespace Platform {

// Compiles synchronously from the caller's point of view: asking for the compile status waits for
// the result. On success the caller owns the returned name; on failure the shader object is
// already deleted and only the text in failure remains.
unsigned int CompileGlShader(unsigned int kind, const char* source, std::string& failure)
{
    const GLuint shader = glCreateShader(kind);
    // A null length array tells GL that the source is null-terminated, so source must be a proper
    // C string.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    // GL cuts the log to the given size including its terminator, so at most 1023 characters of a
    // longer log are kept. The zero fill leaves an empty string if GL writes nothing.
    std::array<char, 1024> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    failure = std::string("shader compilation failed: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

// Works in a fixed order: compile both stages, attach them, bind attribute locations, link, then
// release the shader objects. When a stage fails, failure keeps the text written by
// CompileGlShader, and the fragment stage is not tried after a failed vertex stage.
bool LinkGlProgram(unsigned int& program, const char* vertexSource, const char* fragmentSource,
                   const std::vector<ProgramAttribute>& attributes, std::string& failure)
{
    // Cleared first so that an early return for a failed stage leaves no stale name for the caller
    // to delete.
    program = 0;
    const GLuint vertex = CompileGlShader(GL_VERTEX_SHADER, vertexSource, failure);
    if (vertex == 0)
        return false;
    const GLuint fragment = CompileGlShader(GL_FRAGMENT_SHADER, fragmentSource, failure);
    if (fragment == 0) {
        // The vertex shader has compiled by now and no program holds it yet, so it must be
        // released here or it would leak.
        glDeleteShader(vertex);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so this loop must stay ahead of glLinkProgram. A name
    // the shader doesn't use is ignored by GL, and a layout(location) qualifier in the shader wins
    // over a binding made here.
    for (const ProgramAttribute& a : attributes) {
        // A negative location means the usage has no fixed slot; the attribute is then left for
        // the linker to place. The check also keeps the cast below from turning -1 into a huge
        // index.
        const int location = AttributeLocation(a.usage, a.usageIndex);
        if (location >= 0)
            glBindAttribLocation(program, static_cast<GLuint>(location), a.name.c_str());
    }
    glLinkProgram(program);
    // The program still has both shaders attached, so this only marks them for deletion; GL frees
    // them together with the program. It runs before the status check so that a failed link
    // releases them too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // The new name stays in program on this path, unlike the paths for a failed stage, which leave
    // it 0.
    if (ok != GL_TRUE) {
        failure = "shader link failed";
        return false;
    }
    return true;
}

// Matrices arrive untransposed from row-major storage, so GLSL sees their
// transposes and M * v here is the row vector v x M. Clip z is remapped from
// the 0..w range the projections produce to GL's -w..w.
const char* const kFixedFunctionVertexShader = R"GLSL(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTexCoord0;

uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uTexture0;
uniform bool uTexTransform;

uniform bool uHasNormal;
uniform bool uHasDiffuse;
uniform bool uHasSpecular;
uniform bool uLighting;
uniform bool uNormalize;
uniform bool uSpecularEnable;
uniform bool uColorVertex;
uniform int uDiffuseSource;
uniform int uAmbientSource;
uniform int uSpecularSource;
uniform int uEmissiveSource;
uniform vec4 uGlobalAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatPower;
uniform int uLightCount;
uniform vec3 uLightDirection[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;

vec4 Source(int source, vec4 material)
{
    if (uColorVertex) {
        if (source == 1 && uHasDiffuse) return aDiffuse;
        if (source == 2 && uHasSpecular) return aSpecular;
    }
    return material;
}

void main()
{
    vec4 viewPosition = uView * (uWorld * vec4(aPosition, 1.0));
    vec4 clip = uProjection * viewPosition;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;

    vTexCoord = uTexTransform ? (uTexture0 * vec4(aTexCoord0.xy, 1.0, 0.0)).xy : aTexCoord0.xy;

    if (!uLighting) {
        vDiffuse = uHasDiffuse ? aDiffuse : vec4(1.0);
        vSpecular = uHasSpecular ? aSpecular : vec4(0.0);
        return;
    }

    vec4 cd = Source(uDiffuseSource, uMatDiffuse);
    vec4 ca = Source(uAmbientSource, uMatAmbient);
    vec4 cs = Source(uSpecularSource, uMatSpecular);
    vec4 ce = Source(uEmissiveSource, uMatEmissive);

    vec3 n = vec3(0.0);
    if (uHasNormal) {
        mat3 worldView = mat3(uView * uWorld);
        // The cofactor matrix is the inverse transpose times the determinant;
        // it stays defined for a model scaled flat, such as the backdrop quad,
        // whose normals then keep pointing out of its plane.
        mat3 cofactor = mat3(cross(worldView[1], worldView[2]), cross(worldView[2], worldView[0]),
                             cross(worldView[0], worldView[1]));
        float determinant = dot(worldView[0], cofactor[0]);
        n = cofactor * aNormal;
        if (determinant != 0.0) n /= determinant;
        if (uNormalize && dot(n, n) > 0.0) n = normalize(n);
    }
    vec3 toEye = dot(viewPosition.xyz, viewPosition.xyz) > 0.0 ? -normalize(viewPosition.xyz) : vec3(0.0, 0.0, 1.0);

    vec3 ambient = vec3(0.0);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 direction = mat3(uView) * uLightDirection[i];
        vec3 toLight = dot(direction, direction) > 0.0 ? -normalize(direction) : vec3(0.0);
        float nDotL = max(dot(n, toLight), 0.0);
        ambient += uLightAmbient[i].rgb;
        diffuse += uLightDiffuse[i].rgb * nDotL;
        if (uSpecularEnable && nDotL > 0.0) {
            vec3 halfway = normalize(toLight + toEye);
            specular += uLightSpecular[i].rgb * pow(max(dot(n, halfway), 0.0), uMatPower);
        }
    }
    vDiffuse = vec4(clamp(ce.rgb + ca.rgb * (uGlobalAmbient.rgb + ambient) + cd.rgb * diffuse, 0.0, 1.0), cd.a);
    vSpecular = vec4(clamp(cs.rgb * specular, 0.0, 1.0), 0.0);
}
)GLSL";

// Stage 0 arguments: 0 diffuse, 1 current (the diffuse colour at stage 0),
// 2 texture, 3 texture factor. Operations: 1 disable, 2 first argument,
// 3 second argument, 4 modulate. Alpha test functions 1..8 from never to always.
const char* const kFixedFunctionFragmentShader = R"GLSL(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;

uniform sampler2D uTexture;
uniform int uColorOp;
uniform int uColorArg1;
uniform int uColorArg2;
uniform int uAlphaOp;
uniform int uAlphaArg1;
uniform int uAlphaArg2;
uniform vec4 uTextureFactor;
uniform bool uAddSpecular;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform int uAlphaRef;

out vec4 fragColour;

vec4 Argument(int argument, vec4 texel)
{
    if (argument == 2) return texel;
    if (argument == 3) return uTextureFactor;
    return vDiffuse;
}

vec4 Combine(int op, vec4 first, vec4 second)
{
    if (op == 2) return first;
    if (op == 3) return second;
    if (op == 4) return first * second;
    return vDiffuse;
}

bool Passes(int value)
{
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return value < uAlphaRef;
    if (uAlphaFunc == 3) return value == uAlphaRef;
    if (uAlphaFunc == 4) return value <= uAlphaRef;
    if (uAlphaFunc == 5) return value > uAlphaRef;
    if (uAlphaFunc == 6) return value != uAlphaRef;
    if (uAlphaFunc == 7) return value >= uAlphaRef;
    return true;
}

void main()
{
    vec4 colour = vDiffuse;
    if (uColorOp != 1) {
        vec4 texel = texture(uTexture, vTexCoord);
        colour.rgb = Combine(uColorOp, Argument(uColorArg1, texel), Argument(uColorArg2, texel)).rgb;
        colour.a = Combine(uAlphaOp, Argument(uAlphaArg1, texel), Argument(uAlphaArg2, texel)).a;
    }
    if (uAddSpecular) colour.rgb = min(colour.rgb + vSpecular.rgb, vec3(1.0));
    if (uAlphaTest && !Passes(int(colour.a * 255.0 + 0.5))) discard;
    fragColour = colour;
}
)GLSL";

}  // namespace Platform
