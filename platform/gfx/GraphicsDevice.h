#pragma once

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Resources.h"
#include "platform/gfx/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Window;

struct PresentParameters {
    std::uint32_t backBufferWidth = 640;
    std::uint32_t backBufferHeight = 480;
    bool fullScreen = false;
    std::uint32_t refreshRate = 0;  // full screen only; 0 = the display's
    bool vsync = true;  // wait for the vertical retrace at Present
    friend bool operator==(const PresentParameters&, const PresentParameters&) = default;
};

// The cooperative-level answer: Lost while the device cannot be used at all,
// NotReset once it can be given back by Reset.
enum class DeviceStatus { Ok, Lost, NotReset };
enum class PresentResult { Ok, DeviceLost, Failed };

// One draw as the backends see it, after validation.
struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    std::uint32_t primitiveCount = 0;
    std::uint32_t vertexCount = 0;  // vertices read (non-indexed) or indices read (indexed)
    bool indexed = false;
    bool immediate = false;  // vertices came from the caller's memory
    std::uint32_t startVertex = 0;  // non-indexed
    std::int32_t baseVertex = 0;  // indexed
    std::uint32_t startIndex = 0;  // indexed
    const void* immediateData = nullptr;
    std::uint32_t immediateStride = 0;
};

// What a device call was, as the null device's log keeps it. For states,
// index is the sampler, stage, light or transform number and key the state.
enum class DeviceCallKind {
    RenderState,
    SamplerState,
    TextureStageState,
    Transform,
    Light,
    LightEnable,
    Material,
    Texture,
    StreamSource,
    Indices,
    VertexFormat,
    VertexDeclaration,
    Reset,
    BeginScene,
    EndScene,
    Clear,
    Present,
    Draw
};
struct DeviceCallRecord {
    DeviceCallKind kind = DeviceCallKind::RenderState;
    int index = 0;
    std::uint32_t key = 0;
    std::uint32_t value = 0;
    friend bool operator==(const DeviceCallRecord&, const DeviceCallRecord&) = default;
};

struct StreamBinding {
    std::shared_ptr<VertexBuffer> buffer;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
};

// A fixed-function style graphics device over one window. State setters only
// store into a cache that stays as set across draws and frames (read it back
// with the getters); the backend applies the cache when it draws.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Lifecycle. Reset takes new present parameters and, as a device reset
    // does, returns every state to its default and unbinds every resource;
    // resources keep their contents. It fails while the device is lost.
    virtual DeviceStatus TestCooperativeLevel() = 0;
    bool Reset(const PresentParameters& parameters);
    const PresentParameters& GetPresentParameters() const { return m_parameters; }

    bool BeginScene();
    bool EndScene();
    bool IsInScene() const { return m_inScene; }
    // Clears the whole target whatever the colour, depth and stencil write
    // masks and the scissor say.
    void Clear(std::uint32_t flags, PackedColour colour, float depth, std::uint32_t stencil);
    PresentResult Present();

    // The state cache.
    void SetRenderState(RenderState state, std::uint32_t value);
    std::uint32_t GetRenderState(RenderState state) const;
    void SetSamplerState(int sampler, SamplerState state, std::uint32_t value);
    std::uint32_t GetSamplerState(int sampler, SamplerState state) const;
    void SetTextureStageState(int stage, TextureStageState state, std::uint32_t value);
    std::uint32_t GetTextureStageState(int stage, TextureStageState state) const;
    void SetTransform(TransformKind kind, const Matrix4& matrix);
    const Matrix4& GetTransform(TransformKind kind) const;
    void SetLight(int index, const Light& light);
    Light GetLight(int index) const;
    void LightEnable(int index, bool enable);
    bool IsLightEnabled(int index) const;
    void SetMaterial(const Material& material);
    const Material& GetMaterial() const { return m_state.material; }
    const DeviceState& GetState() const { return m_state; }

    // Resources. CreateTexture returns null for a format the device cannot hold.
    virtual std::shared_ptr<VertexBuffer> CreateVertexBuffer(std::uint32_t size) = 0;
    virtual std::shared_ptr<IndexBuffer> CreateIndexBuffer(std::uint32_t size, IndexFormat format) = 0;
    std::shared_ptr<VertexDeclaration> CreateVertexDeclaration(std::vector<VertexElement> elements);
    virtual std::shared_ptr<Texture2D> CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                     TextureFormat format) = 0;
    virtual bool SupportsTextureFormat(TextureFormat format) const = 0;
    // Whether DXT textures can be made; without, the caller decodes them itself.
    bool SupportsS3tc() const { return SupportsTextureFormat(TextureFormat::DXT1); }

    // A program of the caller's own from GLSL 330 sources; check IsValid.
    virtual std::shared_ptr<ShaderProgram> CreateProgram(const std::string& vertexSource,
                                                         const std::string& fragmentSource,
                                                         std::vector<ProgramAttribute> attributes) = 0;
    // While a program is set, draws run it in place of the fixed-function
    // emulation; null returns to the emulation.
    void SetProgram(std::shared_ptr<ShaderProgram> program) { m_program = std::move(program); }
    const std::shared_ptr<ShaderProgram>& GetProgram() const { return m_program; }

    // Bindings. A null texture on stage 0 samples opaque white.
    void SetTexture(int stage, std::shared_ptr<Texture2D> texture);
    const std::shared_ptr<Texture2D>& GetTexture(int stage) const;
    void SetStreamSource(int stream, std::shared_ptr<VertexBuffer> buffer, std::uint32_t offset, std::uint32_t stride);
    const StreamBinding& GetStreamSource(int stream) const;
    void SetIndices(std::shared_ptr<IndexBuffer> indices);
    const std::shared_ptr<IndexBuffer>& GetIndices() const { return m_indices; }
    // A flexible vertex format word (VertexFormatBits); replaces the declaration.
    void SetVertexFormat(std::uint32_t format);
    std::uint32_t GetVertexFormat() const { return m_vertexFormat; }
    void SetVertexDeclaration(std::shared_ptr<VertexDeclaration> declaration);
    const std::shared_ptr<VertexDeclaration>& GetVertexDeclaration() const { return m_declaration; }

    // Draws. False, drawing nothing, when the primitive count is 0, no vertex
    // layout is set, or the vertices or indices read would lie outside their
    // buffers. DrawPrimitiveUP reads stream 0 from the caller's memory and
    // leaves stream 0 and the indices unbound afterwards.
    bool DrawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    bool DrawIndexedPrimitive(PrimitiveType type, std::int32_t baseVertex, std::uint32_t minIndex,
                              std::uint32_t vertexCount, std::uint32_t startIndex, std::uint32_t primitiveCount);
    bool DrawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices, std::uint32_t stride);

    // The back buffer as it is now, top row first, as 0xAARRGGBB words. False
    // when the backend has no pixels (null).
    virtual bool ReadBackBuffer(std::vector<PackedColour>& pixels, std::uint32_t& width, std::uint32_t& height) = 0;

protected:
    explicit GraphicsDevice(const PresentParameters& parameters) : m_parameters(parameters) {}

    virtual bool DoReset(const PresentParameters& parameters) = 0;
    virtual void DoClear(std::uint32_t flags, PackedColour colour, float depth, std::uint32_t stencil) = 0;
    virtual PresentResult DoPresent() = 0;
    virtual void DoDraw(const DrawCall& call) = 0;
    // Told of every state change and frame call, in order (the null device keeps a log).
    virtual void OnCall(const DeviceCallRecord& record) { (void)record; }

    const VertexDeclaration* CurrentDeclaration() const { return m_activeDeclaration.get(); }

private:
    bool StreamsHold(std::uint32_t firstVertex, std::uint32_t vertexCount) const;
    bool IndicesFit(std::uint32_t startIndex, std::uint32_t count, std::int32_t baseVertex) const;

    PresentParameters m_parameters;
    DeviceState m_state;
    bool m_inScene = false;
    std::array<std::shared_ptr<Texture2D>, kTextureStageCount> m_textures;
    std::array<StreamBinding, kMaxVertexStreams> m_streams;
    std::shared_ptr<IndexBuffer> m_indices;
    std::uint32_t m_vertexFormat = 0;
    std::shared_ptr<VertexDeclaration> m_declaration;
    std::shared_ptr<VertexDeclaration> m_activeDeclaration;  // the declaration or the format's
    std::shared_ptr<VertexDeclaration> m_formatDeclaration;  // of the last format set
    std::uint32_t m_formatDeclarationOf = 0;
    std::shared_ptr<ShaderProgram> m_program;
};

// Vertices a primitive count reads.
std::uint32_t VerticesForPrimitives(PrimitiveType type, std::uint32_t primitiveCount);

// Makes the device for a window from CreateAppWindow: the null device for a
// null window, else OpenGL 3.3 core. Null, with the reason in `failure`, when
// the system offers no OpenGL 3.3 core context; the caller then tells the user.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(Window& window, const PresentParameters& parameters,
                                                     std::string* failure = nullptr);

}  // namespace Platform
