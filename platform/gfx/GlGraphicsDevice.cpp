/*
 * Turns the base device's abstract state and draw calls into OpenGL 3.3 core calls on one SDL
 * window. The factory creates the context, then Initialise links the built-in program and makes
 * the long-lived GL objects before the first clear. A draw goes through viewport, pipeline state,
 * program, texture, vertex attributes and, if indexed, the element buffer, with caches to skip
 * settings GL already has. Buffers, textures and shader programs share the m_life token with the
 * device, which tells them what is bound and whether the context still exists. GL calls need the
 * context to be current on the calling thread.
 */
#include "platform/gfx/GlGraphicsDevice.h"

#include "platform/gfx/FramePacer.h"
#include "platform/gfx/GlApi.h"
#include "platform/gfx/GlEnums.h"
#include "platform/gfx/GlResources.h"
#include "platform/gfx/GlShaderProgram.h"
#include "platform/gfx/GlShaders.h"
#include "platform/gfx/GlStateCache.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace Platform {
namespace {

// Usable only once Initialise has returned true; until then the GL names are 0 and no vertex array
// is bound.
class GlGraphicsDevice final : public GraphicsDevice {
public:
    // Makes no GL calls, but takes over the context: the destructor deletes it even when
    // Initialise failed.
    GlGraphicsDevice(Window& window, SDL_Window* sdlWindow, SDL_GLContext context, const PresentParameters& parameters)
        : GraphicsDevice(parameters), m_window(window), m_sdlWindow(sdlWindow), m_context(context)
    {}

    ~GlGraphicsDevice() override
    {
        // GL deletes names in whichever context is current, and another may have been made current
        // since the last draw.
        SDL_GL_MakeCurrent(m_sdlWindow, m_context);
        if (m_program != 0)
            glDeleteProgram(m_program);
        // GL ignores a name of 0 in these deletes, so a device whose Initialise returned early is
        // destroyed by the same path.
        glDeleteSamplers(1, &m_sampler);
        glDeleteTextures(1, &m_white);
        glDeleteBuffers(1, &m_immediate);
        glDeleteVertexArrays(1, &m_vertexArray);
        // Buffers, textures and shader programs released later read this flag and skip their own
        // GL deletes, which would have no context to act on.
        m_life->alive = false;
        // The context is released from the thread first, so that it is not current when it is
        // deleted.
        SDL_GL_MakeCurrent(m_sdlWindow, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    GlGraphicsDevice(const GlGraphicsDevice&) = delete;
    GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

    // The order matters: the version is checked before the shaders are built, and the present
    // parameters and the clear come last because they use what is set up before them.
    bool Initialise(std::string& failure)
    {
        GLint major = 0;
        GLint minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        // Compares major and minor as a pair: 3.2 is refused, while 3.3 passes and so does 4.0,
        // whose minor number alone would be too small.
        if (major < 3 || (major == 3 && minor < 3)) {
            failure = "OpenGL 3.3 core is not available";
            return false;
        }
        if (!BuildProgram(failure))
            return false;
        GLint extensions = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
        // A core context has no single extension string to search, so the names are read one by
        // one by index.
        for (GLint i = 0; i < extensions; ++i) {
            const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (name != nullptr && std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0)
                m_s3tc = true;
        }
        // Core OpenGL draws only with a vertex array bound. This one stays bound for the device's
        // life, so m_attributes and m_elementBuffer describe its state and no other.
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_immediate);
        BindArrayBuffer(m_immediate);
        // Reserves storage without contents; StreamImmediate fills it range by range.
        glBufferData(GL_ARRAY_BUFFER, m_streamCapacity, nullptr, GL_STREAM_DRAW);
        glGenSamplers(1, &m_sampler);
        // A sampler object on unit 0 overrides the filter and wrap settings held in the textures
        // themselves, so ApplyTexture need not set them again for each texture.
        glBindSampler(0, m_sampler);

        // Bound when no texture is set, so the shader can sample in either case and reads 1 in
        // each channel.
        const std::uint32_t white = 0xFFFFFFFFu;
        glGenTextures(1, &m_white);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_white);
        m_life->texture0 = m_white;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);

        const char* driver = SDL_GetCurrentVideoDriver();
        // Has to be known before ApplyPresentParameters, which turns pacing off for an offscreen
        // surface.
        m_offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
        ApplyPresentParameters(GetPresentParameters());
        // A new device starts cleared, as the classic one does.
        DoClear(ClearTarget | ClearDepth | ClearStencil, 0, 1.0f, 0);
        // GL holds an error until it is read, so this one query can report a failure from a call
        // further up, such as no memory for the streaming buffer.
        return glGetError() == GL_NO_ERROR;
    }

    DeviceStatus TestCooperativeLevel() override { return DeviceStatus::Ok; }

    std::shared_ptr<VertexBuffer> CreateVertexBuffer(std::uint32_t size) override
    {
        // The buffer shares m_life, so its uploads and the device's draws keep one record of the
        // array buffer binding.
        return size == 0 ? nullptr : std::make_shared<GlVertexBuffer>(size, m_life);
    }
    std::shared_ptr<ShaderProgram> CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                                 std::vector<ProgramAttribute> attributes) override
    {
        // This pointer reads only the alive flag but shares ownership of the whole GlContextLife,
        // so the flag can still be read after the device is destroyed.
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
        // The driver's own limit comes on top of the general size rule: where it is 16384, a width
        // of 16385 gives null.
        if (width > static_cast<std::uint32_t>(largest) || height > static_cast<std::uint32_t>(largest))
            return nullptr;
        return std::make_shared<GlTexture>(width, height, levels, format, m_life);
    }
    bool SupportsTextureFormat(TextureFormat format) const override
    {
        if (format == TextureFormat::Unknown)
            return false;
        // Uncompressed formats have a GL equivalent or are widened on upload; the DXT ones depend
        // on the extension found by Initialise.
        return !IsCompressed(format) || m_s3tc;
    }

    // On false the output arguments are left as they were. Call it before presenting, since a swap
    // leaves the back buffer's contents undefined.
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
        // A pixel is four bytes, so rows aligned to 4 have no padding and fill the vector exactly.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // This format and type pair gives words of the form 0xAARRGGBB whatever the machine's byte
        // order.
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
        pixels.resize(bottomUp.size());
        for (int row = 0; row < h; ++row) {
            // GL returns the bottom row first, so the rows are reversed: with a height of 3,
            // output row 0 comes from row 2 and output row 2 from row 0.
            std::copy_n(&bottomUp[static_cast<std::size_t>(h - 1 - row) * static_cast<std::size_t>(w)], w,
                        &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)]);
        }
        width = static_cast<std::uint32_t>(w);
        height = static_cast<std::uint32_t>(h);
        return true;
    }

protected:
    // The context survives a reset, so buffers, textures and programs stay valid and only window
    // mode, swap interval and pacing are applied again.
    bool DoReset(const PresentParameters& parameters) override
    {
        ApplyPresentParameters(parameters);
        return true;
    }

    void DoClear(std::uint32_t flags, PackedColour colour, float depth, std::uint32_t stencil) override
    {
        // A clear fills the whole target whatever the masks and the scissor say.
        ApplyViewport();
        // glClear obeys the scissor test and the write masks, so they are opened first. Going
        // through m_settings keeps the cache in step with GL, and the next draw can then restore
        // its own values.
        m_settings.Toggle(GlSlot::ScissorTest, GL_SCISSOR_TEST, false);
        m_settings.SetColourMask(0xFu);
        m_settings.SetDepthMask(true);
        // The cache holds signed values; -1 has the same 32 bits as the mask 0xFFFFFFFF.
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
        // Comes after the finish, so the offscreen wait for the GPU is over before the pacer looks
        // at the clock.
        m_pacer.AfterSwap(GetClock());
        return PresentResult::Ok;
    }

    // Sends the state that changed since the last draw, then draws. The program is chosen before
    // its uniforms go out, and immediate vertices are copied before the attributes are pointed at
    // them.
    void DoDraw(const DrawCall& call) override
    {
        ApplyViewport();
        ApplyPipelineState(*this, m_settings);
        const auto* custom = dynamic_cast<const GlShaderProgram*>(GetProgram().get());
        // With no program set the cast gives null, so both that case and a program that failed to
        // link fall back to the fixed-function emulation.
        if (custom != nullptr && custom->IsValid()) {
            custom->Apply(GetRenderState(RenderState::AlphaTestEnable) != 0, GetRenderState(RenderState::AlphaFunc),
                          GetRenderState(RenderState::AlphaRef));
            m_currentProgram = 0;  // its Apply made its own program current
        } else {
            UseEmulationProgram();
            SendEmulationUniforms(*this, *CurrentDeclaration(), m_uniforms, m_uniformCache);
        }
        ApplyTexture();
        GLint first = static_cast<GLint>(call.startVertex);
        // Attribute pointers for an immediate draw count from the start of the streaming buffer,
        // so the position of the copied range is carried by first alone.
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
        // The cast relies on index buffers coming from CreateIndexBuffer, and an indexed draw must
        // have one set.
        const auto* gl = static_cast<const GlIndexBuffer*>(indices.get());
        // The element binding is vertex array state, dropped when its buffer is deleted.
        if (m_elementBuffer != gl->Name() || m_elementDeletions != m_life->bufferDeletions) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->Name());
            m_elementBuffer = gl->Name();
            m_elementDeletions = m_life->bufferDeletions;
        }
        const GLenum type = indices->GetFormat() == IndexFormat::Index16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        // GL takes a byte offset into the element buffer, disguised as a pointer: startIndex 6
        // with 16-bit indices becomes 12.
        const auto offset = static_cast<std::uintptr_t>(call.startIndex) * indices->GetIndexSize();
        // GL adds baseVertex to each index it fetches, so moving to another part of the vertex
        // buffer needs no new attribute layout.
        glDrawElementsBaseVertex(mode, count, type, reinterpret_cast<const void*>(offset), call.baseVertex);
    }

private:
    bool BuildProgram(std::string& failure)
    {
        if (!LinkGlProgram(m_program, kFixedFunctionVertexShader, kFixedFunctionFragmentShader, {}, failure))
            return false;
        m_uniforms.Find(m_program);
        // Uniform calls write to the current program, so it is made current before the sampler is
        // set. The sampler value stays in the program: unit 0 is the one unit this device uses.
        UseEmulationProgram();
        m_uniformCache.Int(m_uniforms.texture, 0);
        return true;
    }

    void ApplyPresentParameters(const PresentParameters& parameters)
    {
        // The mode switch comes before the refresh rate is read, because RefreshRateFor may ask
        // about the display the window is on afterwards.
        if (parameters.fullScreen != m_window.IsFullScreen()) {
            DisplayModeInfo mode;
            mode.width = static_cast<std::uint16_t>(parameters.backBufferWidth);
            mode.height = static_cast<std::uint16_t>(parameters.backBufferHeight);
            mode.refreshRate = static_cast<std::uint16_t>(parameters.refreshRate);
            m_window.SetFullScreen(parameters.fullScreen, mode);
        }
        // Some drivers cannot change the swap interval, and some swaps never
        // wait whatever it says; the pacer then holds the frames to the
        // display. An offscreen surface is never shown, so nothing holds it.
        const bool intervalSet = SDL_GL_SetSwapInterval(parameters.vsync ? 1 : 0) == 0;
        // The last argument says whether the swap itself waits. If vsync is wanted but the driver
        // refuses the interval, or reports 0 afterwards, it is false and the pacer has to do the
        // waiting.
        m_pacer.Restart(parameters.vsync && !m_offscreen, RefreshRateFor(parameters),
                        intervalSet && SDL_GL_GetSwapInterval() != 0);
    }

    // The rate of the mode asked for in full screen, else of the display the
    // window is on; 0 when unknown.
    std::uint32_t RefreshRateFor(const PresentParameters& parameters) const
    {
        if (parameters.fullScreen && parameters.refreshRate != 0)
            return parameters.refreshRate;
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(m_sdlWindow);
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
            return 0;
        // A negative rate is raised to 0 before the cast; -1 would otherwise turn into 4294967295.
        return static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0));
    }

    void ApplyViewport()
    {
        // The back buffer is shown stretched over the client area, so drawing
        // always covers the whole drawable.
        int width = 0;
        int height = 0;
        // Asked afresh at each clear and draw, so a resized window is picked up without any
        // notice. The drawable is measured in pixels, which can differ from the window size on
        // high-density displays.
        SDL_GL_GetDrawableSize(m_sdlWindow, &width, &height);
        if (m_settings.Differs(GlSlot::Viewport, {0, 0, width, height}))
            glViewport(0, 0, width, height);
    }

    void UseEmulationProgram()
    {
        // A linked program's name is not 0, so the "not known" value fails this test and forces a
        // fresh glUseProgram.
        if (m_currentProgram == m_program)
            return;
        glUseProgram(m_program);
        m_currentProgram = m_program;
    }

    // Array buffer binds in this class go through here. A direct glBindBuffer would leave the
    // shared record stale, and a later upload or attribute could then use the wrong buffer.
    void BindArrayBuffer(GLuint name)
    {
        if (m_life->arrayBuffer == name)
            return;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        m_life->arrayBuffer = name;
    }

    void ApplyTexture()
    {
        const auto& texture = GetTexture(0);
        const GLuint name = texture ? static_cast<const GlTexture*>(texture.get())->Name() : m_white;
        // Creating or uploading a texture also binds it to unit 0 and records that in m_life, so
        // the comparison holds even when textures change between draws.
        if (m_life->texture0 != name) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, name);
            m_life->texture0 = name;
        }
        const auto ss = [this](SamplerState state) { return GetSamplerState(0, state); };
        // Sends a sampler parameter only when its value differs from the one cached in its slot.
        const auto sampler = [this](GlSlot slot, GLenum parameter, GLint value) {
            if (m_settings.Differs(slot, {value, 0, 0, 0}))
                glSamplerParameteri(m_sampler, parameter, value);
        };
        sampler(GlSlot::WrapS, GL_TEXTURE_WRAP_S, AddressOf(ss(SamplerState::AddressU)));
        sampler(GlSlot::WrapT, GL_TEXTURE_WRAP_T, AddressOf(ss(SamplerState::AddressV)));
        // GL magnifies either by nearest or linearly, so filters ranked above Linear also become
        // GL_LINEAR.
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
        // Rounds up to a whole vertex, so the stride must not be 0. With 100 bytes used and a
        // stride of 24 the offset becomes 120, and the function returns vertex 5.
        std::size_t offset = (m_streamOffset + stride - 1) / stride * stride;
        if (offset + bytes > m_streamCapacity) {
            // Grows only when a single draw is larger than the whole buffer: 5,000,000 bytes
            // exceed the initial 4,194,304, so that becomes the new capacity. It never shrinks.
            m_streamCapacity = std::max(m_streamCapacity, bytes);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_streamCapacity), nullptr, GL_STREAM_DRAW);
            offset = 0;
        }
        void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        // Mapping can fail; glBufferSubData then copies the same bytes to the same range, leaving
        // the offsets below correct.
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

    // Builds the layout this draw wants, compares it with what the vertex array holds and sends
    // only the differences.
    void BindAttributes(const DrawCall& call)
    {
        // After any buffer deletion the records cannot be trusted, since an equal name may mean a
        // new buffer. They are emptied, and the arrays are disabled in GL so that both sides
        // agree.
        if (m_attributeDeletions != m_life->bufferDeletions) {
            m_attributes = {};
            for (GLuint location = 0; location < kAttributeCount; ++location)
                glDisableVertexAttribArray(location);
            m_attributeDeletions = m_life->bufferDeletions;
        }
        std::array<AttributeBinding, kAttributeCount> wanted{};
        for (const VertexElement& element : CurrentDeclaration()->GetElements()) {
            // Elements whose usage has no location in the table are left out, and the shader gets
            // no array data for them.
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
                // The stream's own offset adds to the element's: an element at byte 12 in a stream
                // starting at byte 240 is read from byte 252.
                binding.offset += stream.offset;
            }
        }
        for (GLuint location = 0; location < kAttributeCount; ++location) {
            const AttributeBinding& binding = wanted[location];
            AttributeBinding& current = m_attributes[location];
            if (binding.Same(current))
                continue;
            // A location the last draw used but this one does not is switched off, so GL no longer
            // fetches from its old buffer.
            if (!binding.enabled) {
                glDisableVertexAttribArray(location);
            } else {
                if (!current.enabled)
                    glEnableVertexAttribArray(location);
                // glVertexAttribPointer stores whichever array buffer is bound at the time of the
                // call, so this bind has to come first.
                BindArrayBuffer(binding.buffer);
                glVertexAttribPointer(location, binding.format.size, binding.format.type, binding.format.normalised,
                                      binding.stride, reinterpret_cast<const void*>(binding.offset));
            }
            current = binding;
        }
    }

    // OpenGL 3.3 guarantees at least 16 attribute locations, so these fit on any conforming
    // driver.
    static constexpr GLuint kAttributeCount = 12;

    Window& m_window;
    SDL_Window* m_sdlWindow;
    SDL_GLContext m_context;
    ContextToken m_life = std::make_shared<GlContextLife>();
    GLuint m_program = 0;
    Uniforms m_uniforms{};
    GLuint m_currentProgram = 0;  // 0 when not known
    // The callback keeps this device's address, one reason the object must not be copied or moved.
    UniformCache m_uniformCache{[this] { UseEmulationProgram(); }};
    GlSettingCache m_settings;
    GLuint m_vertexArray = 0;
    std::array<AttributeBinding, kAttributeCount> m_attributes{};
    // The deletion count at which m_attributes was last known to be right; m_elementDeletions does
    // the same for the element buffer.
    std::uint64_t m_attributeDeletions = 0;
    GLuint m_elementBuffer = 0;
    std::uint64_t m_elementDeletions = 0;
    GLuint m_immediate = 0;
    // In bytes, 4 MiB at first; StreamImmediate raises it for a larger draw.
    std::size_t m_streamCapacity = std::size_t{4} << 20;
    std::size_t m_streamOffset = 0;
    GLuint m_sampler = 0;
    GLuint m_white = 0;
    bool m_s3tc = false;
    bool m_offscreen = false;
    FramePacer m_pacer;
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
    // SDL also makes the new context current, which Initialise relies on for its GL calls.
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        failure = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // From here the device owns the context, so returning null below destroys the device and the
    // context with it.
    auto device = std::make_unique<GlGraphicsDevice>(window, sdlWindow, context, parameters);
    if (!device->Initialise(failure))
        return nullptr;
    return device;
}

}  // namespace Platform
