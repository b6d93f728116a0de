#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/DelegateList.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/Effect.h"
#include "engine/render/EffectPropertyList.h"
#include "engine/render/IndexStream.h"
#include "engine/render/VertexStream.h"
#include "platform/gfx/Resources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class GraphicsDevice;
}

namespace Brimsel {

struct PassRecord {
    SmartPtr<IIndexStream> indexStream;  // null: the pass is not drawn
    std::vector<SmartPtr<IVertexStream>> streams;  // stream number = position
    std::shared_ptr<Platform::VertexDeclaration> declaration;
    // The declaration's elements as built, kept whether or not a device made it.
    std::vector<Platform::VertexElement> elements;
};

struct EffectRecord {
    SmartPtr<Effect> effect;
    std::vector<PassRecord> passes;
};

class GeometryBinding_PC : public ReferenceCounter {
public:
    const SmartPtr<EffectGroup>& GetEffectGroup() const { return m_effectGroup; }
    const std::vector<SmartPtr<IVertexStream>>& GetVertexStreams() const { return m_vertexStreams; }
    const SmartPtr<IIndexStream>& GetDefaultIndexStream() const { return m_defaultIndexStream; }
    // Built when empty.
    const std::vector<EffectRecord>& GetEffectRecords();
    // The pass's declaration, made on the device and kept when the records
    // were built before there was one.
    const std::shared_ptr<Platform::VertexDeclaration>& EnsurePassDeclaration(std::size_t effect, std::size_t pass,
                                                                              Platform::GraphicsDevice& device);

protected:
    void DropRecords() { m_effectRecords.clear(); }

    SmartPtr<EffectGroup> m_effectGroup;
    std::vector<SmartPtr<IVertexStream>> m_vertexStreams;
    std::vector<EffectRecord> m_effectRecords;
    SmartPtr<IIndexStream> m_defaultIndexStream;
    std::map<std::string, SmartPtr<IIndexStream>> m_indexStreamsByEffect;
};

// The streams of one piece of a mesh and the effects that may draw it.
class GeometryBinding final : public GeometryBinding_PC {
public:
    using Handler = Delegate1<void, GeometryBinding&>;

    void AddVertexStream(const SmartPtr<IVertexStream>& stream);
    // An empty name sets the stream every effect without its own uses.
    void SetIndexStream(const SmartPtr<IIndexStream>& stream, const std::string& effectName);
    void SetEffectGroup(const SmartPtr<EffectGroup>& group);

    DelegateList<Handler> Changed;
};

// Matches a pass's inputs to the streams' elements; the first stream with an
// element of an input's name supplies it.
void BuildPassDeclaration(const std::vector<PassInput>& inputs, const GeometryBinding_PC& binding, PassRecord& record);

struct ParameterBinding {
    SmartPtr<Effect> effect;
    const EffectPropertyList* properties = nullptr;
    std::vector<std::pair<const ParameterDescriptor*, EffectProperty*>> pairs;
};

class Geometry_PC {
public:
    virtual ~Geometry_PC() = default;
};

// One binding drawn with one effect of its group, its parameters fed from a
// chain of property lists.
class Geometry final : public Geometry_PC, public ReferenceCounter, public DeviceResource {
public:
    Geometry(SmartPtr<GeometryBinding> binding, SmartPtr<SharedEffectProperties> sharedProperties);
    ~Geometry() override;

    void Draw();

    int GetCurrentEffect() const { return m_currentEffect; }
    void SetCurrentEffect(int index) { m_currentEffect = index; }
    const SmartPtr<GeometryBinding>& GetBinding() const { return m_binding; }
    EffectPropertyList& GetProperties() { return m_properties; }
    const std::vector<ParameterBinding>& GetParameterBindings() const { return m_parameterBindings; }

private:
    std::vector<ParameterBinding> m_parameterBindings;
    int m_currentEffect = -1;
    SmartPtr<GeometryBinding> m_binding;
    EffectPropertyList m_properties;
};

void ApplyParameterBinding(const ParameterBinding& binding);

}  // namespace Brimsel
