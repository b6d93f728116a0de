/*
 * Switches the device's alpha blending on with a given pair of factors, or off, for as long as a
 * device is ready.
 */
#include "engine/render/BlendState.h"

#include "engine/render/DeviceAccess.h"
#include "platform/gfx/GraphicsDevice.h"

void SetAlphaBlending(std::uint32_t sourceFactor, std::uint32_t destinationFactor)
{
    Platform::GraphicsDevice* device = Brimsel::ReadyDevice();
    if (device == nullptr)
        return;
    device->SetRenderState(Platform::RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(Platform::RenderState::SrcBlend, sourceFactor);
    device->SetRenderState(Platform::RenderState::DestBlend, destinationFactor);
}

// Leaves both factors as they were, since SetAlphaBlending writes them again whenever it turns
// blending on.
void DisableAlphaBlending()
{
    if (Platform::GraphicsDevice* device = Brimsel::ReadyDevice())
        device->SetRenderState(Platform::RenderState::AlphaBlendEnable, 0);
}
