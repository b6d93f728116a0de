// A ".mmd" model loaded through the file layer on a null device, then every
// node, bound, geometry, stream and material property read, and the effect
// records built as for drawing.
#include "engine/models/Model.h"
#include "engine/models/ModelLoader.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/Geometry.h"
#include "engine/render/IndexStream.h"
#include "engine/render/VertexStream.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace Brimsel;

// The index stream and the buffers may be null and are tested before use; the entries of the
// vertex stream list are taken to be non-null.
void UseStreams(const GeometryBinding& binding)
{
    if (const SmartPtr<IIndexStream>& indices = binding.GetDefaultIndexStream()) {
        Fuzz::Use(indices->GetIndexCount());
        Fuzz::Use(indices->GetIndexSize());
        Fuzz::Use(indices->GetPrimitiveType());
        Fuzz::Use(GetPrimitiveCount(*indices));
        if (const auto& buffer = indices->GetIndexBuffer())
            Fuzz::Use(buffer->GetIndexSize());
    }
    for (const SmartPtr<IVertexStream>& vertices : binding.GetVertexStreams()) {
        Fuzz::Use(vertices->GetVertexCount());
        Fuzz::Use(vertices->GetVertexSize());
        for (const DeclElement& element : vertices->GetDeclElements())
            Fuzz::Use(element.count + element.offset);
        if (const auto& buffer = vertices->GetVertexBuffer())
            Fuzz::UseBytes(buffer->Data(), buffer->GetSize());
    }
}

// Works for a geometry without a binding, whose properties and current effect are still read.
void UseGeometry(Geometry& geometry)
{
    for (const EffectProperty& property : geometry.GetProperties().GetProperties())
        Fuzz::Use(property.GetKind());
    Fuzz::Use(geometry.GetCurrentEffect());
    if (const SmartPtr<GeometryBinding>& binding = geometry.GetBinding()) {
        UseStreams(*binding);
        Fuzz::Use(binding->GetEffectRecords().size());
    }
}

}  // namespace

// The device is set before the load and the file written before it is opened. LoadModel gets the
// same relative name as WriteScratchFile, as the scratch folder is the root of the only mounted
// file system.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    DisplayManagerPC::Instance().SetDevice(&device);
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile("models/fuzz.mmd", {data, size});
    // A null model means the input was refused. The pointer lives only as long as this if, so it
    // is released while the device is still set.
    if (SmartPtr<Model> model = LoadModel("models/fuzz.mmd")) {
        Fuzz::Use(model->GetName().GetText());
        for (const auto& record : model->GetNodeTable().records)
            Fuzz::Use(record.parentIndex);
        for (const Matrix44& world : model->GetNodeTable().world)
            Fuzz::Use(world);
        for (const SmartPtr<IModelNode>& node : model->GetNodes()) {
            Fuzz::Use(node->GetName().GetText());
            Fuzz::Use(node->GetBounds());
            for (std::uint32_t i = 0; i < node->GetGeometryCount(); ++i)
                if (SmartPtr<Geometry> geometry = node->GetGeometry(i))
                    UseGeometry(*geometry);
        }
    }
    // The device is a local while the display manager outlives this call, so its pointer must be
    // cleared before returning.
    DisplayManagerPC::Instance().SetDevice(nullptr);
    return 0;
}
