#pragma once

#include "engine/core/DelegateList.h"
#include "engine/core/HashedString.h"
#include "engine/core/ReferenceCounter.h"
#include "engine/resources/BrimselRectangle.h"
#include "engine/resources/TextureSourceData.h"

#include <cstdint>

namespace Brimsel {

using TextureRegion = BrimselRectangleT<std::int32_t>;

// Something that lends out decoded pixels on demand and announces when they
// change, so that the textures over it upload them again.
class TextureSource : public ReferenceCounter {
public:
    using Data = TextureSourceData;
    using ChangedEvent = DelegateList<Delegate0<void>>;
    using RegionChangedEvent = DelegateList<Delegate1<void, TextureRegion>>;

    ~TextureSource() override;

    virtual void NotifyChanged();
    virtual void NotifyRegionChanged(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // The decoded image, or null; every Lock that returns data is paired with
    // an Unlock of that data.
    virtual Data* Lock() = 0;
    virtual void Unlock(Data* data) = 0;
    virtual HashedString GetName() const;

    ChangedEvent& Changed() { return m_changed; }
    RegionChangedEvent& RegionChanged() { return m_regionChanged; }

protected:
    TextureSource() = default;

private:
    ChangedEvent m_changed;
    RegionChangedEvent m_regionChanged;
};

}  // namespace Brimsel
