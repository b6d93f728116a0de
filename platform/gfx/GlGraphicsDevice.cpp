#include "platform/gfx/GlGraphicsDevice.h"

#include "platform/gfx/GlShaderProgram.h"
#include "platform/gfx/GlShaders.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInternal.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace Platform {
namespace {

// Resources outlive the device when the engine releases them late; once the
// context is gone they only free their CPU copies.
struct GlContextLife {
    bool alive = true;
    // What resources and the device last bound, so that a draw binds again
    // only what differs. Zero means "not known".
    GLuint arrayBuffer = 0;
    GLuint texture0 = 0;
    // Counts buffer deletions: a new buffer may reuse a deleted one's name,
    // so attribute layouts that named it must be specified again.
    std::uint64_t bufferDeletions = 0;
};
using ContextToken = std::shared_ptr<GlContextLife>;

constexpr GLenum kCompressedRgbaDxt1 = 0x83F1;
constexpr GLenum kCompressedRgbaDxt3 = 0x83F2;
constexpr GLenum kCompressedRgbaDxt5 = 0x83F3;

struct GlFormat {
    GLint internal = 0;
    GLenum format = 0;
    GLenum type = 0;
    std::array<GLint, 4> swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    GLenum compressed = 0;  // non-zero for the DXT formats
    bool expandA8R3G3B2 = false;  // no GL type matches; widened to RGBA8 on upload
};

GlFormat GlFormatOf(TextureFormat format)
{
    GlFormat gl;
    const auto opaque = [&gl] { gl.swizzle[3] = GL_ONE; };
    switch (format) {
    case TextureFormat::DXT1: gl.compressed = kCompressedRgbaDxt1; break;
    case TextureFormat::DXT3: gl.compressed = kCompressedRgbaDxt3; break;
    case TextureFormat::DXT5: gl.compressed = kCompressedRgbaDxt5; break;
    case TextureFormat::R8G8B8: gl = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE}; break;
    case TextureFormat::R3G3B2: gl = {GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2}; break;
    case TextureFormat::A8R3G3B2:
        gl = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        gl.expandA8R3G3B2 = true;
        break;
    case TextureFormat::A8R8G8B8: gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}; break;
    case TextureFormat::X8R8G8B8:
        gl = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        opaque();
        break;
    case TextureFormat::R5G6B5: gl = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; break;
    case TextureFormat::X1R5G5B5:
        gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        opaque();
        break;
    case TextureFormat::A1R5G5B5: gl = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; break;
    case TextureFormat::A4R4G4B4: gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; break;
    case TextureFormat::X4R4G4B4:
        gl = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        opaque();
        break;
    case TextureFormat::A8:
        gl = {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        gl.swizzle = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        break;
    case TextureFormat::A2B10G10R10: gl = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV}; break;
    case TextureFormat::A8B8G8R8: gl = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}; break;
    case TextureFormat::X8B8G8R8:
        gl = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        opaque();
        break;
    case TextureFormat::G16R16:
        gl = {GL_RG16, GL_RG, GL_UNSIGNED_SHORT};
        gl.swizzle = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};
        break;
    case TextureFormat::A2R10G10B10: gl = {GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV}; break;
    case TextureFormat::A16B16G16R16: gl = {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT}; break;
    case TextureFormat::Unknown: break;
    }
    return gl;
}

std::vector<std::uint8_t> ExpandA8R3G3B2(const std::vector<std::uint8_t>& source)
{
    std::vector<std::uint8_t> rgba(source.size() * 2);
    for (std::size_t i = 0; i + 1 < source.size(); i += 2) {
        const unsigned value = source[i] | (unsigned{source[i + 1]} << 8);
        const unsigned r = (value >> 5) & 7u;
        const unsigned g = (value >> 2) & 7u;
        const unsigned b = value & 3u;
        std::uint8_t* out = &rgba[i * 2];
        out[0] = static_cast<std::uint8_t>(r * 255 / 7);
        out[1] = static_cast<std::uint8_t>(g * 255 / 7);
        out[2] = static_cast<std::uint8_t>(b * 255 / 3);
        out[3] = static_cast<std::uint8_t>(value >> 8);
    }
    return rgba;
}

// One GL buffer object holding a copy of a buffer's bytes. Bound as an array
// buffer for uploads, so that no vertex array's element binding changes.
class GlBufferObject {
public:
    GlBufferObject(std::uint32_t size, const std::uint8_t* data, ContextToken context) : m_context(std::move(context))
    {
        glGenBuffers(1, &m_name);
        glBindBuffer(GL_ARRAY_BUFFER, m_name);
        m_context->arrayBuffer = m_name;
        glBufferData(GL_ARRAY_BUFFER, size, data, GL_STATIC_DRAW);
    }
    ~GlBufferObject()
    {
        if (m_context->alive) {
            glDeleteBuffers(1, &m_name);
            if (m_context->arrayBuffer == m_name)
                m_context->arrayBuffer = 0;
            ++m_context->bufferDeletions;
        }
    }
    GlBufferObject(const GlBufferObject&) = delete;
    GlBufferObject& operator=(const GlBufferObject&) = delete;

    void Upload(std::uint32_t offset, std::uint32_t size, const std::uint8_t* data)
    {
        if (!m_context->alive)
            return;
        if (m_context->arrayBuffer != m_name) {
            glBindBuffer(GL_ARRAY_BUFFER, m_name);
            m_context->arrayBuffer = m_name;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, data + offset);
    }
    GLuint Name() const { return m_name; }

private:
    ContextToken m_context;
    GLuint m_name = 0;
};

class GlVertexBuffer final : public VertexBuffer {
public:
    GlVertexBuffer(std::uint32_t size, ContextToken context)
        : VertexBuffer(size), m_buffer(size, Data(), std::move(context))
    {}
    GLuint Name() const { return m_buffer.Name(); }

protected:
    void Upload(std::uint32_t offset, std::uint32_t size) override { m_buffer.Upload(offset, size, Data()); }

private:
    GlBufferObject m_buffer;
};

class GlIndexBuffer final : public IndexBuffer {
public:
    GlIndexBuffer(std::uint32_t size, IndexFormat format, ContextToken context)
        : IndexBuffer(size, format), m_buffer(size, Data(), std::move(context))
    {}
    GLuint Name() const { return m_buffer.Name(); }

protected:
    void Upload(std::uint32_t offset, std::uint32_t size) override { m_buffer.Upload(offset, size, Data()); }

private:
    GlBufferObject m_buffer;
};

class GlTexture final : public Texture2D {
public:
    GlTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, TextureFormat format,
              ContextToken context)
        : Texture2D(width, height, levels, format), m_context(std::move(context)), m_gl(GlFormatOf(format))
    {
        glGenTextures(1, &m_name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_name);
        m_context->texture0 = m_name;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(GetLevelCount()) - 1);
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, m_gl.swizzle.data());
        for (std::uint32_t level = 0; level < GetLevelCount(); ++level)
            Upload(level);
    }
    ~GlTexture() override
    {
        if (m_context->alive) {
            glDeleteTextures(1, &m_name);
            if (m_context->texture0 == m_name)
                m_context->texture0 = 0;
        }
    }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    GLuint Name() const { return m_name; }

protected:
    void Upload(std::uint32_t level) override
    {
        if (!m_context->alive)
            return;
        const auto width = static_cast<GLsizei>(LevelDimension(GetWidth(), level));
        const auto height = static_cast<GLsizei>(LevelDimension(GetHeight(), level));
        const std::vector<std::uint8_t>& bytes = LevelData(level);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_name);
        m_context->texture0 = m_name;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        const auto glLevel = static_cast<GLint>(level);
        if (m_gl.compressed != 0) {
            glCompressedTexImage2D(GL_TEXTURE_2D, glLevel, m_gl.compressed, width, height, 0,
                                   static_cast<GLsizei>(bytes.size()), bytes.data());
        } else if (m_gl.expandA8R3G3B2) {
            const std::vector<std::uint8_t> rgba = ExpandA8R3G3B2(bytes);
            glTexImage2D(GL_TEXTURE_2D, glLevel, m_gl.internal, width, height, 0, m_gl.format, m_gl.type, rgba.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, glLevel, m_gl.internal, width, height, 0, m_gl.format, m_gl.type, bytes.data());
        }
    }

private:
    ContextToken m_context;
    GlFormat m_gl;
    GLuint m_name = 0;
};

GLenum CompareOf(std::uint32_t value)
{
    switch (static_cast<CompareFunc>(value)) {
    case CompareFunc::Never: return GL_NEVER;
    case CompareFunc::Less: return GL_LESS;
    case CompareFunc::Equal: return GL_EQUAL;
    case CompareFunc::LessEqual: return GL_LEQUAL;
    case CompareFunc::Greater: return GL_GREATER;
    case CompareFunc::NotEqual: return GL_NOTEQUAL;
    case CompareFunc::GreaterEqual: return GL_GEQUAL;
    case CompareFunc::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum BlendOf(std::uint32_t value)
{
    switch (static_cast<BlendFactor>(value)) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum BlendEquationOf(std::uint32_t value)
{
    switch (static_cast<BlendOperation>(value)) {
    case BlendOperation::Add: return GL_FUNC_ADD;
    case BlendOperation::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOperation::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOperation::Min: return GL_MIN;
    case BlendOperation::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum ModeOf(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

GLint AddressOf(std::uint32_t value)
{
    switch (static_cast<TextureAddress>(value)) {
    case TextureAddress::Wrap: return GL_REPEAT;
    case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
    case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureAddress::Border: return GL_CLAMP_TO_BORDER;
    }
    return GL_REPEAT;
}

GLint MinFilterOf(std::uint32_t minFilter, std::uint32_t mipFilter)
{
    const bool linear = static_cast<TextureFilter>(minFilter) >= TextureFilter::Linear;
    switch (static_cast<TextureFilter>(mipFilter)) {
    case TextureFilter::None: return linear ? GL_LINEAR : GL_NEAREST;
    case TextureFilter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

struct AttributeFormat {
    GLint size;
    GLenum type;
    GLboolean normalised;
};

AttributeFormat AttributeFormatOf(DeclType type)
{
    switch (type) {
    case DeclType::Float1: return {1, GL_FLOAT, GL_FALSE};
    case DeclType::Float2: return {2, GL_FLOAT, GL_FALSE};
    case DeclType::Float3: return {3, GL_FLOAT, GL_FALSE};
    case DeclType::Float4: return {4, GL_FLOAT, GL_FALSE};
    case DeclType::Colour: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case DeclType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::Short2: return {2, GL_SHORT, GL_FALSE};
    case DeclType::Short4: return {4, GL_SHORT, GL_FALSE};
    case DeclType::Short2N: return {2, GL_SHORT, GL_TRUE};
    case DeclType::Short4N: return {4, GL_SHORT, GL_TRUE};
    case DeclType::UShort2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case DeclType::UShort4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    case DeclType::Half2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case DeclType::Half4: return {4, GL_HALF_FLOAT, GL_FALSE};
    }
    return {4, GL_FLOAT, GL_FALSE};
}

ColourValue Unpack(PackedColour colour)
{
    return {static_cast<float>((colour >> 16) & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>(colour >> 24) / 255.0f};
}

// The uniform locations of the emulation program.
struct Uniforms {
    GLint world, view, projection, texture0, texTransform;
    GLint hasNormal, hasDiffuse, hasSpecular, lighting, normalise, specularEnable, colourVertex;
    GLint diffuseSource, ambientSource, specularSource, emissiveSource, globalAmbient;
    GLint matDiffuse, matAmbient, matSpecular, matEmissive, matPower;
    GLint lightCount, lightDirection, lightDiffuse, lightSpecular, lightAmbient;
    GLint texture, colourOp, colourArg1, colourArg2, alphaOp, alphaArg1, alphaArg2, textureFactor;
    GLint addSpecular, alphaTest, alphaFunc, alphaRef;

    void Find(GLuint program)
    {
        const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
        world = at("uWorld");
        view = at("uView");
        projection = at("uProjection");
        texture0 = at("uTexture0");
        texTransform = at("uTexTransform");
        hasNormal = at("uHasNormal");
        hasDiffuse = at("uHasDiffuse");
        hasSpecular = at("uHasSpecular");
        lighting = at("uLighting");
        normalise = at("uNormalize");
        specularEnable = at("uSpecularEnable");
        colourVertex = at("uColorVertex");
        diffuseSource = at("uDiffuseSource");
        ambientSource = at("uAmbientSource");
        specularSource = at("uSpecularSource");
        emissiveSource = at("uEmissiveSource");
        globalAmbient = at("uGlobalAmbient");
        matDiffuse = at("uMatDiffuse");
        matAmbient = at("uMatAmbient");
        matSpecular = at("uMatSpecular");
        matEmissive = at("uMatEmissive");
        matPower = at("uMatPower");
        lightCount = at("uLightCount");
        lightDirection = at("uLightDirection");
        lightDiffuse = at("uLightDiffuse");
        lightSpecular = at("uLightSpecular");
        lightAmbient = at("uLightAmbient");
        texture = at("uTexture");
        colourOp = at("uColorOp");
        colourArg1 = at("uColorArg1");
        colourArg2 = at("uColorArg2");
        alphaOp = at("uAlphaOp");
        alphaArg1 = at("uAlphaArg1");
        alphaArg2 = at("uAlphaArg2");
        textureFactor = at("uTextureFactor");
        addSpecular = at("uAddSpecular");
        alphaTest = at("uAlphaTest");
        alphaFunc = at("uAlphaFunc");
        alphaRef = at("uAlphaRef");
    }
};

// The last value sent to each GL setting the device drives, so that a draw
// sends only what changed since the one before.
enum class GlSlot : std::uint8_t {
    Viewport,
    DepthTest,
    DepthMask,
    DepthFunc,
    Blend,
    BlendFunc,
    BlendEquation,
    CullFace,
    ColourMask,
    Dither,
    StencilTest,
    StencilMask,
    ScissorTest,
    WrapS,
    WrapT,
    MagFilter,
    MinFilter,
    Count
};

class GlSettingCache {
public:
    using Value = std::array<GLint, 4>;
    // True, remembering the value, when it differs from the one last sent.
    bool Differs(GlSlot slot, Value value)
    {
        Entry& entry = m_entries[static_cast<std::size_t>(slot)];
        if (entry.known && entry.value == value)
            return false;
        entry.known = true;
        entry.value = value;
        return true;
    }
    void Toggle(GlSlot slot, GLenum capability, bool on)
    {
        if (!Differs(slot, {on ? 1 : 0, 0, 0, 0}))
            return;
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }

private:
    struct Entry {
        Value value{};
        bool known = false;
    };
    std::array<Entry, static_cast<std::size_t>(GlSlot::Count)> m_entries{};
};

// The values last given to the emulation program's uniforms, by location.
// Uniforms belong to the program, so they survive other programs in between.
class UniformCache {
public:
    explicit UniformCache(std::function<void()> useProgram) : m_useProgram(std::move(useProgram)) {}

    void Int(GLint location, GLint value)
    {
        if (Differs(location, &value, sizeof value))
            glUniform1i(location, value);
    }
    void Float(GLint location, float value)
    {
        if (Differs(location, &value, sizeof value))
            glUniform1f(location, value);
    }
    void Colour(GLint location, const ColourValue& colour)
    {
        const std::array<float, 4> value{colour.r, colour.g, colour.b, colour.a};
        if (Differs(location, value.data(), sizeof value))
            glUniform4fv(location, 1, value.data());
    }
    void Matrix(GLint location, const float* matrix)
    {
        if (Differs(location, matrix, 16 * sizeof(float)))
            glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
    }
    void Vec3Array(GLint location, GLsizei count, const float* values)
    {
        if (Differs(location, values, static_cast<std::size_t>(count) * 3 * sizeof(float)))
            glUniform3fv(location, count, values);
    }
    void Vec4Array(GLint location, GLsizei count, const float* values)
    {
        if (Differs(location, values, static_cast<std::size_t>(count) * 4 * sizeof(float)))
            glUniform4fv(location, count, values);
    }

private:
    // Makes the program current when the value has to be sent.
    bool Differs(GLint location, const void* value, std::size_t size)
    {
        if (location < 0)
            return false;
        const auto at = static_cast<std::size_t>(location);
        if (at >= m_values.size())
            m_values.resize(at + 1);
        std::vector<std::uint8_t>& last = m_values[at];
        if (last.size() == size && std::memcmp(last.data(), value, size) == 0)
            return false;
        const auto* bytes = static_cast<const std::uint8_t*>(value);
        last.assign(bytes, bytes + size);
        m_useProgram();
        return true;
    }

    std::function<void()> m_useProgram;
    std::vector<std::vector<std::uint8_t>> m_values;
};

// One vertex attribute as last specified on the device's vertex array.
struct AttributeBinding {
    bool enabled = false;
    GLuint buffer = 0;
    AttributeFormat format{0, 0, GL_FALSE};
    GLsizei stride = 0;
    std::uintptr_t offset = 0;
    bool Same(const AttributeBinding& other) const
    {
        if (enabled != other.enabled)
            return false;
        return !enabled ||
            (buffer == other.buffer && format.size == other.format.size && format.type == other.format.type &&
             format.normalised == other.format.normalised && stride == other.stride && offset == other.offset);
    }
};

class GlGraphicsDevice final : public GraphicsDevice {
public:
    GlGraphicsDevice(Window& window, SDL_Window* sdlWindow, SDL_GLContext context, const PresentParameters& parameters)
        : GraphicsDevice(parameters), m_window(window), m_sdlWindow(sdlWindow), m_context(context)
    {}

    ~GlGraphicsDevice() override
    {
        SDL_GL_MakeCurrent(m_sdlWindow, m_context);
        if (m_program != 0)
            glDeleteProgram(m_program);
        glDeleteSamplers(1, &m_sampler);
        glDeleteTextures(1, &m_white);
        glDeleteBuffers(1, &m_immediate);
        glDeleteVertexArrays(1, &m_vertexArray);
        m_life->alive = false;
        SDL_GL_MakeCurrent(m_sdlWindow, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    GlGraphicsDevice(const GlGraphicsDevice&) = delete;
    GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

    bool Initialise(std::string& failure)
    {
        GLint major = 0;
        GLint minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        if (major < 3 || (major == 3 && minor < 3)) {
            failure = "OpenGL 3.3 core is not available";
            return false;
        }
        if (!BuildProgram(failure))
            return false;
        GLint extensions = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
        for (GLint i = 0; i < extensions; ++i) {
            const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (name != nullptr && std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0)
                m_s3tc = true;
        }
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_immediate);
        BindArrayBuffer(m_immediate);
        glBufferData(GL_ARRAY_BUFFER, m_streamCapacity, nullptr, GL_STREAM_DRAW);
        glGenSamplers(1, &m_sampler);
        glBindSampler(0, m_sampler);

        const std::uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &m_white);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_white);
        m_life->texture0 = m_white;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);

        const char* driver = SDL_GetCurrentVideoDriver();
        m_offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
        ApplyPresentParameters(GetPresentParameters());
        // A new device starts cleared, as the classic one does.
        DoClear(ClearTarget | ClearDepth | ClearStencil, 0, 1.0f, 0);
        return glGetError() == GL_NO_ERROR;
    }

    DeviceStatus TestCooperativeLevel() override { return DeviceStatus::Ok; }

    std::shared_ptr<VertexBuffer> CreateVertexBuffer(std::uint32_t size) override
    {
        return size == 0 ? nullptr : std::make_shared<GlVertexBuffer>(size, m_life);
    }
    std::shared_ptr<ShaderProgram> CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                                 std::vector<ProgramAttribute> attributes) override
    {
        return std::make_shared<GlShaderProgram>(vertexSource, fragmentSource, std::move(attributes),
                                                 std::shared_ptr<const bool>(m_life, &m_life->alive));
    }

    std::shared_ptr<IndexBuffer> CreateIndexBuffer(std::uint32_t size, IndexFormat format) override
    {
        return size == 0 ? nullptr : std::make_shared<GlIndexBuffer>(size, format, m_life);
    }
    std::shared_ptr<Texture2D> CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                             TextureFormat format) override
    {
        if (!SupportsTextureFormat(format) || !TextureSizeAllowed(width, height))
            return nullptr;
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        if (width > static_cast<std::uint32_t>(largest) || height > static_cast<std::uint32_t>(largest))
            return nullptr;
        return std::make_shared<GlTexture>(width, height, levels, format, m_life);
    }
    bool SupportsTextureFormat(TextureFormat format) const override
    {
        if (format == TextureFormat::Unknown)
            return false;
        return !IsCompressed(format) || m_s3tc;
    }

    bool ReadBackBuffer(std::vector<PackedColour>& pixels, std::uint32_t& width, std::uint32_t& height) override
    {
        int w = 0;
        int h = 0;
        SDL_GL_GetDrawableSize(m_sdlWindow, &w, &h);
        if (w <= 0 || h <= 0)
            return false;
        std::vector<PackedColour> bottomUp(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
        pixels.resize(bottomUp.size());
        for (int row = 0; row < h; ++row) {
            std::copy_n(&bottomUp[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w)], w,
                        &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)]);
        }
        width = static_cast<std::uint32_t>(w);
        height = static_cast<std::uint32_t>(h);
        return true;
    }

protected:
    bool DoReset(const PresentParameters& parameters) override
    {
        ApplyPresentParameters(parameters);
        return true;
    }

    void DoClear(std::uint32_t flags, PackedColour colour, float depth, std::uint32_t stencil) override
    {
        // A clear fills the whole target whatever the masks and the scissor say.
        ApplyViewport();
        m_settings.Toggle(GlSlot::ScissorTest, GL_SCISSOR_TEST, false);
        SetColourMask(0xFu);
        SetDepthMask(true);
        if (m_settings.Differs(GlSlot::StencilMask, {-1, 0, 0, 0}))
            glStencilMask(0xFFFFFFFFu);
        GLbitfield bits = 0;
        if ((flags & ClearTarget) != 0) {
            const ColourValue c = Unpack(colour);
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & ClearDepth) != 0) {
            glClearDepth(std::clamp(depth, 0.0f, 1.0f));
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & ClearStencil) != 0) {
            glClearStencil(static_cast<GLint>(stencil));
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        glClear(bits);
        // Draws set their own masks again from the state cache.
    }

    PresentResult DoPresent() override
    {
        SDL_GL_SwapWindow(m_sdlWindow);
        // An offscreen surface has nothing to swap, so the driver would queue
        // frame after frame; finishing here paces it like a real swap.
        if (m_offscreen)
            glFinish();
        return PresentResult::Ok;
    }

    void DoDraw(const DrawCall& call) override
    {
        ApplyViewport();
        ApplyPipelineState();
        const auto* custom = dynamic_cast<const GlShaderProgram*>(GetProgram().get());
        if (custom != nullptr && custom->IsValid()) {
            custom->Apply(GetRenderState(RenderState::AlphaTestEnable) != 0, GetRenderState(RenderState::AlphaFunc),
                          GetRenderState(RenderState::AlphaRef));
            m_currentProgram = 0;  // its Apply made its own program current
        } else {
            ApplyUniforms();
        }
        ApplyTexture();
        GLint first = static_cast<GLint>(call.startVertex);
        if (call.immediate)
            first = StreamImmediate(call);
        BindAttributes(call);
        const GLenum mode = ModeOf(call.type);
        const auto count = static_cast<GLsizei>(call.vertexCount);
        if (!call.indexed) {
            glDrawArrays(mode, first, count);
            return;
        }
        const auto& indices = GetIndices();
        const auto* gl = static_cast<const GlIndexBuffer*>(indices.get());
        // The element binding is vertex array state, dropped when its buffer is deleted.
        if (m_elementBuffer != gl->Name() || m_elementDeletions != m_life->bufferDeletions) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->Name());
            m_elementBuffer = gl->Name();
            m_elementDeletions = m_life->bufferDeletions;
        }
        const GLenum type = indices->GetFormat() == IndexFormat::Index16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        const auto offset = static_cast<std::uintptr_t>(call.startIndex) * indices->GetIndexSize();
        glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(offset), call.baseVertex);
    }

private:
    bool BuildProgram(std::string& failure)
    {
        if (!LinkGlProgram(m_program, kFixedFunctionVertexShader, kFixedFunctionFragmentShader, {}, failure))
            return false;
        m_uniforms.Find(m_program);
        UseEmulationProgram();
        m_uniformCache.Int(m_uniforms.texture, 0);
        return true;
    }

    void ApplyPresentParameters(const PresentParameters& parameters)
    {
        if (parameters.fullScreen != m_window.IsFullScreen()) {
            DisplayModeInfo mode;
            mode.width = static_cast<std::uint16_t>(parameters.backBufferWidth);
            mode.height = static_cast<std::uint16_t>(parameters.backBufferHeight);
            mode.refreshRate = static_cast<std::uint16_t>(parameters.refreshRate);
            m_window.SetFullScreen(parameters.fullScreen, mode);
        }
        // Some drivers cannot change the swap interval; the frame then runs at theirs.
        SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0);
    }

    void ApplyViewport()
    {
        // The back buffer is shown stretched over the client area, so drawing
        // always covers the whole drawable.
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_sdlWindow, &width, &height);
        if (m_settings.Differs(GlSlot::Viewport, {0, 0, width, height}))
            glViewport(0, 0, width, height);
    }

    void UseEmulationProgram()
    {
        if (m_currentProgram == m_program)
            return;
        glUseProgram(m_program);
        m_currentProgram = m_program;
    }

    void BindArrayBuffer(GLuint name)
    {
        if (m_life->arrayBuffer == name)
            return;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        m_life->arrayBuffer = name;
    }

    void SetColourMask(std::uint32_t mask)
    {
        const GLint r = (mask & 1u) != 0;
        const GLint g = (mask & 2u) != 0;
        const GLint b = (mask & 4u) != 0;
        const GLint a = (mask & 8u) != 0;
        if (m_settings.Differs(GlSlot::ColourMask, {r, g, b, a}))
            glColorMask(r != 0, g != 0, b != 0, a != 0);
    }

    void SetDepthMask(bool on)
    {
        if (m_settings.Differs(GlSlot::DepthMask, {on ? 1 : 0, 0, 0, 0}))
            glDepthMask(on ? GL_TRUE : GL_FALSE);
    }

    void ApplyPipelineState()
    {
        const auto rs = [this](RenderState state) { return GetRenderState(state); };
        m_settings.Toggle(GlSlot::DepthTest, GL_DEPTH_TEST, rs(RenderState::ZEnable) != 0);
        SetDepthMask(rs(RenderState::ZWriteEnable) != 0);
        const auto depthFunc = static_cast<GLint>(CompareOf(rs(RenderState::ZFunc)));
        if (m_settings.Differs(GlSlot::DepthFunc, {depthFunc, 0, 0, 0}))
            glDepthFunc(static_cast<GLenum>(depthFunc));

        m_settings.Toggle(GlSlot::Blend, GL_BLEND, rs(RenderState::AlphaBlendEnable) != 0);
        const auto source = static_cast<GLint>(BlendOf(rs(RenderState::SrcBlend)));
        const auto destination = static_cast<GLint>(BlendOf(rs(RenderState::DestBlend)));
        if (m_settings.Differs(GlSlot::BlendFunc, {source, destination, 0, 0}))
            glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
        const auto equation = static_cast<GLint>(BlendEquationOf(rs(RenderState::BlendOp)));
        if (m_settings.Differs(GlSlot::BlendEquation, {equation, 0, 0, 0}))
            glBlendEquation(static_cast<GLenum>(equation));

        // Window y runs upwards in GL as on screen, so on-screen windings match.
        GLint cull = 0;
        switch (static_cast<CullMode>(rs(RenderState::CullMode))) {
        case CullMode::Clockwise: cull = GL_BACK; break;
        case CullMode::CounterClockwise: cull = GL_FRONT; break;
        default: break;
        }
        if (m_settings.Differs(GlSlot::CullFace, {cull, 0, 0, 0})) {
            if (cull == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glFrontFace(GL_CCW);
                glCullFace(static_cast<GLenum>(cull));
            }
        }

        SetColourMask(rs(RenderState::ColorWriteEnable));
        m_settings.Toggle(GlSlot::Dither, GL_DITHER, rs(RenderState::DitherEnable) != 0);
        m_settings.Toggle(GlSlot::StencilTest, GL_STENCIL_TEST, false);
        m_settings.Toggle(GlSlot::ScissorTest, GL_SCISSOR_TEST, false);
    }

    void ApplyUniforms()
    {
        const Uniforms& u = m_uniforms;
        const auto rs = [this](RenderState state) { return GetRenderState(state); };
        UseEmulationProgram();
        m_uniformCache.Matrix(u.world, GetTransform(TransformKind::World).m);
        m_uniformCache.Matrix(u.view, GetTransform(TransformKind::View).m);
        m_uniformCache.Matrix(u.projection, GetTransform(TransformKind::Projection).m);
        m_uniformCache.Matrix(u.texture0, GetTransform(TransformKind::Texture0).m);
        m_uniformCache.Int(u.texTransform,
                           GetTextureStageState(0, TextureStageState::TextureTransformFlags) !=
                               StateValue(TextureTransform::Disable));

        const VertexDeclaration* declaration = CurrentDeclaration();
        m_uniformCache.Int(u.hasNormal, declaration->Has(DeclUsage::Normal, 0));
        m_uniformCache.Int(u.hasDiffuse, declaration->Has(DeclUsage::Colour, 0));
        m_uniformCache.Int(u.hasSpecular, declaration->Has(DeclUsage::Colour, 1));
        m_uniformCache.Int(u.lighting, rs(RenderState::Lighting) != 0);
        m_uniformCache.Int(u.normalise, rs(RenderState::NormalizeNormals) != 0);
        m_uniformCache.Int(u.specularEnable, rs(RenderState::SpecularEnable) != 0);
        m_uniformCache.Int(u.addSpecular, rs(RenderState::SpecularEnable) != 0);
        m_uniformCache.Int(u.colourVertex, rs(RenderState::ColorVertex) != 0);
        m_uniformCache.Int(u.diffuseSource, static_cast<GLint>(rs(RenderState::DiffuseMaterialSource)));
        m_uniformCache.Int(u.ambientSource, static_cast<GLint>(rs(RenderState::AmbientMaterialSource)));
        m_uniformCache.Int(u.specularSource, static_cast<GLint>(rs(RenderState::SpecularMaterialSource)));
        m_uniformCache.Int(u.emissiveSource, static_cast<GLint>(rs(RenderState::EmissiveMaterialSource)));
        m_uniformCache.Colour(u.globalAmbient, Unpack(rs(RenderState::Ambient)));

        const Material& material = GetMaterial();
        m_uniformCache.Colour(u.matDiffuse, material.diffuse);
        m_uniformCache.Colour(u.matAmbient, material.ambient);
        m_uniformCache.Colour(u.matSpecular, material.specular);
        m_uniformCache.Colour(u.matEmissive, material.emissive);
        m_uniformCache.Float(u.matPower, material.power);

        std::array<float, 3 * kMaxLights> directions{};
        std::array<float, 4 * kMaxLights> diffuse{};
        std::array<float, 4 * kMaxLights> specular{};
        std::array<float, 4 * kMaxLights> ambient{};
        GLint count = 0;
        for (int i = 0; i < kMaxLights; ++i) {
            if (!IsLightEnabled(i))
                continue;
            const Light light = GetLight(i);
            const auto at = static_cast<std::size_t>(count);
            directions[at * 3 + 0] = light.direction.x;
            directions[at * 3 + 1] = light.direction.y;
            directions[at * 3 + 2] = light.direction.z;
            const auto put = [at](std::array<float, 4 * kMaxLights>& into, const ColourValue& c) {
                into[at * 4 + 0] = c.r;
                into[at * 4 + 1] = c.g;
                into[at * 4 + 2] = c.b;
                into[at * 4 + 3] = c.a;
            };
            put(diffuse, light.diffuse);
            put(specular, light.specular);
            put(ambient, light.ambient);
            ++count;
        }
        m_uniformCache.Int(u.lightCount, count);
        m_uniformCache.Vec3Array(u.lightDirection, kMaxLights, directions.data());
        m_uniformCache.Vec4Array(u.lightDiffuse, kMaxLights, diffuse.data());
        m_uniformCache.Vec4Array(u.lightSpecular, kMaxLights, specular.data());
        m_uniformCache.Vec4Array(u.lightAmbient, kMaxLights, ambient.data());

        const auto ts = [this](TextureStageState state) { return static_cast<GLint>(GetTextureStageState(0, state)); };
        m_uniformCache.Int(u.colourOp, ts(TextureStageState::ColorOp));
        m_uniformCache.Int(u.colourArg1, ts(TextureStageState::ColorArg1));
        m_uniformCache.Int(u.colourArg2, ts(TextureStageState::ColorArg2));
        m_uniformCache.Int(u.alphaOp, ts(TextureStageState::AlphaOp));
        m_uniformCache.Int(u.alphaArg1, ts(TextureStageState::AlphaArg1));
        m_uniformCache.Int(u.alphaArg2, ts(TextureStageState::AlphaArg2));
        m_uniformCache.Colour(u.textureFactor, Unpack(rs(RenderState::TextureFactor)));
        m_uniformCache.Int(u.alphaTest, rs(RenderState::AlphaTestEnable) != 0);
        m_uniformCache.Int(u.alphaFunc, static_cast<GLint>(rs(RenderState::AlphaFunc)));
        m_uniformCache.Int(u.alphaRef, static_cast<GLint>(rs(RenderState::AlphaRef) & 0xFFu));
    }

    void ApplyTexture()
    {
        const auto& texture = GetTexture(0);
        const GLuint name = texture ? static_cast<const GlTexture*>(texture.get())->Name() : m_white;
        if (m_life->texture0 != name) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, name);
            m_life->texture0 = name;
        }
        const auto ss = [this](SamplerState state) { return GetSamplerState(0, state); };
        const auto sampler = [this](GlSlot slot, GLenum parameter, GLint value) {
            if (m_settings.Differs(slot, {value, 0, 0, 0}))
                glSamplerParameteri(m_sampler, parameter, value);
        };
        sampler(GlSlot::WrapS, GL_TEXTURE_WRAP_S, AddressOf(ss(SamplerState::AddressU)));
        sampler(GlSlot::WrapT, GL_TEXTURE_WRAP_T, AddressOf(ss(SamplerState::AddressV)));
        sampler(GlSlot::MagFilter, GL_TEXTURE_MAG_FILTER,
                static_cast<TextureFilter>(ss(SamplerState::MagFilter)) >= TextureFilter::Linear ? GL_LINEAR
                                                                                                 : GL_NEAREST);
        sampler(GlSlot::MinFilter, GL_TEXTURE_MIN_FILTER,
                MinFilterOf(ss(SamplerState::MinFilter), ss(SamplerState::MipFilter)));
    }

    // Copies the vertices of an immediate draw into the streaming buffer and
    // returns the first vertex to draw. Each draw takes the next range,
    // starting on a whole vertex so that the attribute layout stays put; a
    // full buffer is orphaned, leaving the driver the ranges still in flight,
    // which is why the writes need no synchronisation.
    GLint StreamImmediate(const DrawCall& call)
    {
        const std::size_t stride = call.immediateStride;
        const std::size_t bytes = std::size_t{call.vertexCount} * stride;
        BindArrayBuffer(m_immediate);
        std::size_t offset = (m_streamOffset + stride - 1) / stride * stride;
        if (offset + bytes > m_streamCapacity) {
            m_streamCapacity = std::max(m_streamCapacity, bytes);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_streamCapacity), nullptr, GL_STREAM_DRAW);
            offset = 0;
        }
        void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (target != nullptr) {
            std::memcpy(target, call.immediateData, bytes);
            glUnmapBuffer(GL_ARRAY_BUFFER);
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                            call.immediateData);
        }
        m_streamOffset = offset + bytes;
        return static_cast<GLint>(offset / stride);
    }

    void BindAttributes(const DrawCall& call)
    {
        if (m_attributeDeletions != m_life->bufferDeletions) {
            m_attributes = {};
            for (GLuint location = 0; location < kAttributeCount; ++location)
                glDisableVertexAttribArray(location);
            m_attributeDeletions = m_life->bufferDeletions;
        }
        std::array<AttributeBinding, kAttributeCount> wanted{};
        for (const VertexElement& element : CurrentDeclaration()->GetElements()) {
            const int location = AttributeLocation(element.usage, element.usageIndex);
            if (location < 0 || location >= static_cast<int>(kAttributeCount))
                continue;
            AttributeBinding& binding = wanted[static_cast<std::size_t>(location)];
            binding.enabled = true;
            binding.format = AttributeFormatOf(element.type);
            binding.offset = element.offset;
            if (call.immediate) {
                binding.buffer = m_immediate;
                binding.stride = static_cast<GLsizei>(call.immediateStride);
            } else {
                const StreamBinding& stream = GetStreamSource(element.stream);
                binding.buffer = static_cast<const GlVertexBuffer*>(stream.buffer.get())->Name();
                binding.stride = static_cast<GLsizei>(stream.stride);
                binding.offset += stream.offset;
            }
        }
        for (GLuint location = 0; location < kAttributeCount; ++location) {
            const AttributeBinding& binding = wanted[location];
            AttributeBinding& current = m_attributes[location];
            if (binding.Same(current))
                continue;
            if (!binding.enabled) {
                glDisableVertexAttribArray(location);
            } else {
                if (!current.enabled)
                    glEnableVertexAttribArray(location);
                BindArrayBuffer(binding.buffer);
                glVertexAttribPointer(location, binding.format.size, binding.format.type, binding.format.normalised,
                                      binding.stride, reinterpret_cast<const void*>(binding.offset));
            }
            current = binding;
        }
    }

    static constexpr GLuint kAttributeCount = 12;

    Window& m_window;
    SDL_Window* m_sdlWindow;
    SDL_GLContext m_context;
    ContextToken m_life = std::make_shared<GlContextLife>();
    GLuint m_program = 0;
    Uniforms m_uniforms{};
    GLuint m_currentProgram = 0;  // 0 when not known
    UniformCache m_uniformCache{[this] { UseEmulationProgram(); }};
    GlSettingCache m_settings;
    GLuint m_vertexArray = 0;
    std::array<AttributeBinding, kAttributeCount> m_attributes{};
    std::uint64_t m_attributeDeletions = 0;
    GLuint m_elementBuffer = 0;
    std::uint64_t m_elementDeletions = 0;
    GLuint m_immediate = 0;
    std::size_t m_streamCapacity = std::size_t{4} << 20;
    std::size_t m_streamOffset = 0;
    GLuint m_sampler = 0;
    GLuint m_white = 0;
    bool m_s3tc = false;
    bool m_offscreen = false;
};

}  // namespace

std::unique_ptr<GraphicsDevice> CreateGlGraphicsDevice(Window& window, const PresentParameters& parameters,
                                                       std::string& failure)
{
    SDL_Window* sdlWindow = GetSdlWindow(window);
    if (sdlWindow == nullptr) {
        failure = "the window has no OpenGL surface";
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        failure = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    auto device = std::make_unique<GlGraphicsDevice>(window, sdlWindow, context, parameters);
    if (!device->Initialise(failure))
        return nullptr;
    return device;
}

}  // namespace Platform
