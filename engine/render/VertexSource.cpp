/*
 * Derives the element list and the vertex size from the same format word, and copies the packed
 * bytes out, doing nothing when there are no bytes or the size is zero.
 */
#include "engine/render/VertexSource.h"

#include <cstring>

namespace Brimsel {

PSPVertexDataSource::PSPVertexDataSource(std::uint32_t formatWord, std::uint32_t vertexCount,
                                         std::unique_ptr<std::uint8_t[]> bytes)
    : m_bytes(std::move(bytes)),
      m_vertexCount(vertexCount),
      m_elements(BuildVertexElements(formatWord)),
      m_vertexSize(GetPackedVertexSize(formatWord))
{}

void PSPVertexDataSource::CopyData(void* destination)
{
    if (m_bytes != nullptr && GetDataSize() != 0)
        std::memcpy(destination, m_bytes.get(), GetDataSize());
}

}  // namespace Brimsel
