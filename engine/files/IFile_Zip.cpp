/*
 * Serves reads and seeks from one owned memory buffer, with m_position kept between 0 and m_size;
 * Close frees the buffer and zeroes both.
 */
#include "engine/files/IFile_Zip.h"

#include <algorithm>
#include <cstring>

namespace Brimsel {

IFile_Zip::IFile_Zip(IFileSystem* owner, std::uint8_t* data, std::uint32_t size)
    : m_owner(owner), m_data(data), m_size(size)
{}

IFile_Zip::~IFile_Zip() { Close(); }

void IFile_Zip::Close()
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
}

bool IFile_Zip::Read(void* buffer, std::uint32_t length)
{
    // The subtraction cannot wrap. With 10 bytes and position 8, asking for 4 copies 2 and returns
    // false.
    const std::uint32_t count = std::min(length, m_size - m_position);
    if (count > 0)
        std::memcpy(buffer, m_data + m_position, count);
    m_position += count;
    return count == length;
}

bool IFile_Zip::Seek(int origin, std::int32_t offset)
{
    std::int64_t base = 0;
    if (origin == kSeekCurrent)
        base = m_position;
    else if (origin == kSeekEnd)
        base = m_size;
    else if (origin != kSeekStart)
        return false;
    // Summed in 64 bits to avoid overflow; landing exactly on m_size is allowed.
    const std::int64_t target = base + offset;
    if (target < 0 || target > m_size)
        return false;
    m_position = static_cast<std::uint32_t>(target);
    return true;
}

}  // namespace Brimsel
