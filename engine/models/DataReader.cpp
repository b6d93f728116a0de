/*
 * Hands out bytes front to back from a file or a byte vector, cutting each request down to the
 * bytes that are left.
 */
#include "engine/models/DataReader.h"

#include "engine/files/FileHandle.h"

#include <algorithm>

namespace Brimsel {

FileDataReader::FileDataReader(FileHandle& file) : m_file(file)
{
    // Without an open file the size stays 0, so Remaining is 0 and Read returns an empty vector.
    if (m_file.GetFile() != nullptr)
        m_size = m_file.GetFile()->GetSize();
}

std::vector<std::uint8_t> FileDataReader::Read(std::uint32_t length)
{
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, Remaining()));
    std::vector<std::uint8_t> bytes(n);
    if (n == 0)
        return bytes;
    if (m_file.GetFile() == nullptr || !m_file.GetFile()->Read(bytes.data(), n)) {
        // A failed read ends the data: nothing half filled is handed out.
        m_position = m_size;
        return {};
    }
    m_position += n;
    return bytes;
}

std::uint64_t FileDataReader::Remaining() const { return m_size - m_position; }

std::vector<std::uint8_t> VectorDataReader::Read(std::uint32_t length)
{
    // With 10 bytes held and 8 consumed, a request for 5 gives 2, and the next one gives an empty
    // vector.
    const std::size_t n = std::min<std::size_t>(length, m_bytes.size() - m_position);
    std::vector<std::uint8_t> bytes(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position),
                                    m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position + n));
    m_position += n;
    return bytes;
}

}  // namespace Brimsel
