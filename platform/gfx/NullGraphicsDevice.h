#pragma once

#include "platform/gfx/GraphicsDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// The device of the null video backend: keeps the state cache, logs calls in
// order and draws, draws nothing, and can be told to lose itself so that the
// caller's reset path runs. Of the logs only the newest records are kept, so
// the whole game can run headless on it for hours.
class NullGraphicsDevice final : public GraphicsDevice {
public:
    explicit NullGraphicsDevice(const PresentParameters& parameters) : GraphicsDevice(parameters) {}

    DeviceStatus TestCooperativeLevel() override { return m_status; }

    std::shared_ptr<VertexBuffer> CreateVertexBuffer(std::uint32_t size) override;
    std::shared_ptr<IndexBuffer> CreateIndexBuffer(std::uint32_t size, IndexFormat format) override;
    std::shared_ptr<Texture2D> CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                             TextureFormat format) override;
    // Valid when both sources are given; nothing is compiled.
    std::shared_ptr<ShaderProgram> CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                                 std::vector<ProgramAttribute> attributes) override;
    bool SupportsTextureFormat(TextureFormat format) const override { return format != TextureFormat::Unknown; }
    bool ReadBackBuffer(std::vector<PackedColour>&, std::uint32_t&, std::uint32_t&) override { return false; }

    // Loss: Present reports the device lost and the level says Lost until
    // SimulateDeviceRestorable, after which it says NotReset until a Reset.
    void SimulateDeviceLost() { m_status = DeviceStatus::Lost; }
    void SimulateDeviceRestorable()
    {
        if (m_status == DeviceStatus::Lost)
            m_status = DeviceStatus::NotReset;
    }
    // While set, resets fail (the device stays NotReset).
    void SetResetFails(bool fails) { m_resetFails = fails; }
    int GetResetCount() const { return m_resets; }
    int GetPresentCount() const { return m_presents; }

    // Each log holds at most this many of its newest records, oldest first;
    // more than any test looks at between two ClearLogs.
    static constexpr std::size_t kKeptRecords = 4096;

    const std::vector<DeviceCallRecord>& GetCallLog() const { return m_log; }
    const std::vector<DrawCall>& GetDraws() const { return m_draws; }
    // Draws since the last ClearLogs, kept or not.
    std::uint64_t GetDrawCount() const { return m_drawCount; }
    void ClearLogs()
    {
        m_log.clear();
        m_draws.clear();
        m_drawCount = 0;
    }

protected:
    bool DoReset(const PresentParameters& parameters) override;
    void DoClear(std::uint32_t, PackedColour, float, std::uint32_t) override {}
    PresentResult DoPresent() override;
    void DoDraw(const DrawCall& call) override;
    void OnCall(const DeviceCallRecord& record) override;

private:
    DeviceStatus m_status = DeviceStatus::Ok;
    bool m_resetFails = false;
    int m_resets = 0;
    int m_presents = 0;
    std::vector<DeviceCallRecord> m_log;
    std::vector<DrawCall> m_draws;
    std::uint64_t m_drawCount = 0;
};

// For tests of the caller's no-device path: while set, CreateGraphicsDevice
// on a null window fails as a system without OpenGL 3.3 core would.
void SetNullDeviceCreationFails(bool fails);
bool NullDeviceCreationFails();

}  // namespace Platform
