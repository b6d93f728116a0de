/*
 * Lets render tests inspect what was drawn without a graphics backend. Draw calls arrive in
 * DoDraw, which stores them in order in m_draws, and tests read them through GetDraws and empty
 * the list between steps with ClearDraws. Buffers and textures are real objects whose uploads do
 * nothing, while shader programs and back buffer reads are refused.
 */
#pragma once

#include "platform/gfx/GraphicsDevice.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// A device without a backend that keeps a copy of the vertices of every draw
// from caller memory, and that can be made to lack S3TC support.
class RecordingDevice final : public Platform::GraphicsDevice {
public:
    struct Draw {
        // The immediateData pointer in this copy is null; the bytes it referred to are in
        // vertices.
        Platform::DrawCall call;
        std::vector<std::uint8_t> vertices;  // immediate draws only
    };

    explicit RecordingDevice(bool s3tc = true) : GraphicsDevice(Platform::PresentParameters{}), m_s3tc(s3tc) {}

    Platform::DeviceStatus TestCooperativeLevel() override { return Platform::DeviceStatus::Ok; }
    std::shared_ptr<Platform::VertexBuffer> CreateVertexBuffer(std::uint32_t size) override
    {
        return std::make_shared<Buffer>(size);
    }
    std::shared_ptr<Platform::IndexBuffer> CreateIndexBuffer(std::uint32_t size, Platform::IndexFormat format) override
    {
        return std::make_shared<Indices>(size, format);
    }
    std::shared_ptr<Platform::Texture2D> CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                       Platform::TextureFormat format) override
    {
        // With S3TC switched off a compressed format yields null here, so callers have to cope
        // with a failed creation.
        if (!SupportsTextureFormat(format))
            return nullptr;
        return std::make_shared<Texture>(width, height, levels, format);
    }
    bool SupportsTextureFormat(Platform::TextureFormat format) const override
    {
        // Unknown is refused whatever the S3TC setting, and uncompressed formats are accepted with
        // either setting.
        if (format == Platform::TextureFormat::Unknown)
            return false;
        return m_s3tc || !Platform::IsCompressed(format);
    }
    // Reports failure and leaves the three output arguments untouched.
    bool ReadBackBuffer(std::vector<Platform::PackedColour>&, std::uint32_t&, std::uint32_t&) override { return false; }
    std::shared_ptr<Platform::ShaderProgram> CreateProgram(const std::string&, const std::string&,
                                                           std::vector<Platform::ProgramAttribute>) override
    {
        return nullptr;
    }

    // The reference stays tied to the live list: a later draw or ClearDraws can invalidate
    // references to its elements.
    const std::vector<Draw>& GetDraws() const { return m_draws; }
    void ClearDraws() { m_draws.clear(); }

protected:
    bool DoReset(const Platform::PresentParameters&) override { return true; }
    void DoClear(std::uint32_t, Platform::PackedColour, float, std::uint32_t) override {}
    Platform::PresentResult DoPresent() override { return Platform::PresentResult::Ok; }
    void DoDraw(const Platform::DrawCall& call) override
    {
        Draw draw{call, {}};
        // Draws from bound buffers, and immediate draws with a null pointer, are recorded with an
        // empty vertices list.
        if (call.immediate && call.immediateData != nullptr) {
            const auto* bytes = static_cast<const std::uint8_t*>(call.immediateData);
            // The count is widened before the multiplication, so the product is not cut to 32 bits
            // where size_t is wider. Three vertices of 20 bytes copy 60 bytes.
            draw.vertices.assign(bytes, bytes + std::size_t{call.vertexCount} * call.immediateStride);
        }
        // Caller memory may be reused or freed once the draw returns, so the stored call must not
        // keep pointing at it.
        draw.call.immediateData = nullptr;
        m_draws.push_back(std::move(draw));
    }

private:
    struct Buffer final : Platform::VertexBuffer {
        explicit Buffer(std::uint32_t size) : VertexBuffer(size) {}
        void Upload(std::uint32_t, std::uint32_t) override {}
    };
    struct Indices final : Platform::IndexBuffer {
        Indices(std::uint32_t size, Platform::IndexFormat format) : IndexBuffer(size, format) {}
        void Upload(std::uint32_t, std::uint32_t) override {}
    };
    struct Texture final : Platform::Texture2D {
        Texture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, Platform::TextureFormat format)
            : Texture2D(width, height, levels, format)
        {}
        void Upload(std::uint32_t) override {}
    };

    bool m_s3tc;
    std::vector<Draw> m_draws;
};
