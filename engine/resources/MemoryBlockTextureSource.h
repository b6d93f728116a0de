#pragma once

#include "engine/resources/MemoryBlockTextureData.h"
#include "engine/resources/TextureSource.h"

#include <cstddef>
#include <cstdint>

namespace Brimsel {

// Pixels the program keeps in memory itself (the glyph atlas). The block is
// the caller's; it must outlive the source and is never freed here. The
// caller raises the change events after writing into it.
class MemoryBlockTextureSource final : public TextureSource {
public:
    using MyData = MemoryBlockTextureData;

    MemoryBlockTextureSource(const std::uint8_t* pixels, const TextureInfo& info, std::size_t length);

    Data* Lock() override { return &m_data; }
    void Unlock(Data* data) override { (void)data; }
    HashedString GetName() const override;

private:
    MyData m_data;
};

}  // namespace Brimsel
