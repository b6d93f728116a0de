/*
 * Runs the device interface with no GPU behind it. Resources live entirely in their base classes'
 * CPU copies, while draws and state calls end up as records in two bounded logs. Present and reset
 * answer from a status that can be changed by hand, so loss, failed resets and recovery can be
 * played through. A file-wide flag, read by CreateGraphicsDevice, makes creation itself fail.
 */
#include "platform/gfx/NullGraphicsDevice.h"

namespace Platform {
namespace {

class NullVertexBuffer final : public VertexBuffer {
public:
    explicit NullVertexBuffer(std::uint32_t size) : VertexBuffer(size) {}

protected:
    void Upload(std::uint32_t, std::uint32_t) override {}
};

class NullIndexBuffer final : public IndexBuffer {
public:
    NullIndexBuffer(std::uint32_t size, IndexFormat format) : IndexBuffer(size, format) {}

protected:
    void Upload(std::uint32_t, std::uint32_t) override {}
};

class NullTexture final : public Texture2D {
public:
    NullTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, TextureFormat format)
        : Texture2D(width, height, levels, format)
    {}

protected:
    void Upload(std::uint32_t) override {}
};

bool g_creationFails = false;

// Drops the older half when full, so that each record costs O(1) on average
// and the log stays in order.
template <typename Record>
void KeepNewest(std::vector<Record>& records, const Record& record)
{
    // At 4096 records the oldest 2048 go and the new one makes 2049, so 2047 more fit before the
    // next erase.
    if (records.size() >= NullGraphicsDevice::kKeptRecords)
        records.erase(records.begin(), records.begin() + NullGraphicsDevice::kKeptRecords / 2);
    records.push_back(record);
}

}  // namespace

void SetNullDeviceCreationFails(bool fails) { g_creationFails = fails; }

bool NullDeviceCreationFails() { return g_creationFails; }

namespace {

class NullShaderProgram final : public ShaderProgram {
public:
    NullShaderProgram(bool valid, std::vector<ProgramAttribute> attributes) : ShaderProgram(std::move(attributes))
    {
        // Set in the body because a constructor's initialiser list cannot name an inherited
        // member.
        m_valid = valid;
    }
};

}  // namespace

std::shared_ptr<ShaderProgram> NullGraphicsDevice::CreateProgram(const std::string& vertexSource,
                                                                 const std::string& fragmentSource,
                                                                 std::vector<ProgramAttribute> attributes)
{
    return std::make_shared<NullShaderProgram>(!vertexSource.empty() && !fragmentSource.empty(), std::move(attributes));
}

std::shared_ptr<VertexBuffer> NullGraphicsDevice::CreateVertexBuffer(std::uint32_t size)
{
    return size == 0 ? nullptr : std::make_shared<NullVertexBuffer>(size);
}

std::shared_ptr<IndexBuffer> NullGraphicsDevice::CreateIndexBuffer(std::uint32_t size, IndexFormat format)
{
    return size == 0 ? nullptr : std::make_shared<NullIndexBuffer>(size, format);
}

std::shared_ptr<Texture2D> NullGraphicsDevice::CreateTexture(std::uint32_t width, std::uint32_t height,
                                                             std::uint32_t levels, TextureFormat format)
{
    // Checked before construction, since the Texture2D constructor allocates every level and would
    // raise a zero side to 1 rather than refuse it.
    if (!SupportsTextureFormat(format) || !TextureSizeAllowed(width, height))
        return nullptr;
    return std::make_shared<NullTexture>(width, height, levels, format);
}

bool NullGraphicsDevice::DoReset(const PresentParameters&)
{
    // Counted before the failure test, so refused attempts show in GetResetCount too. A refusal
    // leaves m_status as it was.
    ++m_resets;
    if (m_resetFails)
        return false;
    m_status = DeviceStatus::Ok;
    return true;
}

PresentResult NullGraphicsDevice::DoPresent()
{
    ++m_presents;
    // NotReset answers DeviceLost as well: only a successful reset makes presents succeed again.
    return m_status == DeviceStatus::Ok ? PresentResult::Ok : PresentResult::DeviceLost;
}

void NullGraphicsDevice::DoDraw(const DrawCall& call)
{
    DrawCall kept = call;
    kept.immediateData = nullptr;  // the caller's memory does not outlive the call
    KeepNewest(m_draws, kept);
    // Separate from m_draws.size(), which shrinks whenever old records are dropped.
    ++m_drawCount;
}

void NullGraphicsDevice::OnCall(const DeviceCallRecord& record) { KeepNewest(m_log, record); }

}  // namespace Platform
