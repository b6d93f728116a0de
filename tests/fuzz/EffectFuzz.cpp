// The effect container: read, then each effect's passes, inputs, parameters
// and platform records used, every parameter given a value, and every pass
// begun on a null device as a draw would.
#include "engine/render/DisplayManager.h"
#include "engine/render/Effect.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

namespace {

using namespace Brimsel;

void UseBlock(const EffectBlockInfo& block)
{
    for (const EffectTechniqueInfo& technique : block.techniques) {
        Fuzz::Use(technique.name);
        for (const EffectPassInfo& pass : technique.passes) {
            Fuzz::Use(pass.name);
            Fuzz::Use(pass.vertexSource);
            Fuzz::Use(pass.fragmentSource);
            Fuzz::Use(pass.states.size() + pass.inputs.size() + pass.annotations.size());
        }
    }
    // Members can have members of their own, so a list of pending parameters replaces recursion
    // and nesting cannot exhaust the call stack. The pointers stay valid because the block is not
    // changed during the walk.
    std::vector<const EffectParameterInfo*> pending;
    for (const EffectParameterInfo& parameter : block.parameters)
        pending.push_back(&parameter);
    while (!pending.empty()) {
        const EffectParameterInfo* parameter = pending.back();
        pending.pop_back();
        Fuzz::Use(parameter->name);
        Fuzz::Use(parameter->semantic);
        Fuzz::Use(parameter->rows * parameter->columns + parameter->elements);
        for (const EffectAnnotation& annotation : parameter->annotations)
            Fuzz::Use(annotation.value);
        // Members join the same list and so get the same treatment as top-level parameters, at
        // whatever depth they lie.
        for (const EffectParameterInfo& member : parameter->members)
            pending.push_back(&member);
    }
}

void UseEffect(Effect& effect)
{
    Fuzz::Use(effect.GetName());
    Fuzz::Use(effect.IsValid());
    UseBlock(effect.GetBlock());
    for (const PlatformRecord& record : effect.GetPlatformRecords()) {
        Fuzz::Use(record.name);
        for (const auto& pair : record.listA)
            Fuzz::Use(pair.name);
        for (const auto& value : record.listB)
            Fuzz::Use(value.name);
    }
    for (std::uint32_t pass = 0; pass < effect.GetPassCount(); ++pass)
        for (const PassInput& input : effect.GetPassInputs(pass))
            Fuzz::Use(input.usageIndex);
    // Values as callers give them: sixteen floats at most per element.
    const std::vector<float> values(16 * 64, 0.5f);
    for (const ParameterDescriptor& descriptor : effect.GetParameterDescriptors()) {
        // The element count comes from the input, so it is capped at what values can supply. With
        // 100 elements, 64 are used: 64 * 16 * 4 bytes is 4096, exactly the size of the vector.
        const std::uint32_t elements = descriptor.elementCount < 64 ? descriptor.elementCount : 64;
        effect.SetValue(descriptor.handle, values.data(), elements * 16 * sizeof(float));
        // Reads the value back after setting it, so that both directions run for each parameter.
        Fuzz::Use(effect.GetValue(descriptor.handle).size());
    }
    // Passes are run only if Begin succeeds, and End is called only in that case. Each pass is
    // closed before the next one begins.
    if (effect.Begin()) {
        for (std::uint32_t pass = 0; pass < effect.GetPassCount(); ++pass) {
            effect.BeginPass(pass);
            // Committed between BeginPass and EndPass, as a draw does once its values are set.
            effect.CommitChanges();
            effect.EndPass();
        }
        effect.End();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    // Set before the container is read, so the effects are both created and used with a device in
    // place.
    DisplayManagerPC::Instance().SetDevice(&device);
    for (const SmartPtr<Effect>& effect : ReadEffectContainer(std::vector<std::uint8_t>(data, data + size)))
        if (effect)
            UseEffect(*effect);
    // The device is a local object, so the manager, which outlives this call, must let go of its
    // pointer before the function returns.
    DisplayManagerPC::Instance().SetDevice(nullptr);
    return 0;
}
