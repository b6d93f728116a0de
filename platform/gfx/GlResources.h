#pragma once

#include "platform/gfx/GlApi.h"
#include "platform/gfx/Resources.h"
#include "platform/gfx/TextureFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The GL backend's buffers and textures, and the context life they share
// with the device.

namespace Platform {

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

GlFormat GlFormatOf(TextureFormat format);

// A8R3G3B2 texels widened to RGBA8, which GL can take.
std::vector<std::uint8_t> ExpandA8R3G3B2(const std::vector<std::uint8_t>& source);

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

}  // namespace Platform
