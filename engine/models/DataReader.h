#pragma once

#include <cstdint>
#include <vector>

class FileHandle;

namespace Brimsel {

// A source of bytes read front to back.
class DataReader {
public:
    virtual ~DataReader() = default;
    // At most length bytes; fewer only when the data end first.
    virtual std::vector<std::uint8_t> Read(std::uint32_t length) = 0;
    // Bytes not yet read, so callers can refuse a length before allocating.
    virtual std::uint64_t Remaining() const = 0;
};

// Reads an open file.
class FileDataReader final : public DataReader {
public:
    explicit FileDataReader(FileHandle& file);
    std::vector<std::uint8_t> Read(std::uint32_t length) override;
    std::uint64_t Remaining() const override;

private:
    FileHandle& m_file;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
};

class VectorDataReader final : public DataReader {
public:
    explicit VectorDataReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    std::vector<std::uint8_t> Read(std::uint32_t length) override;
    std::uint64_t Remaining() const override { return m_bytes.size() - m_position; }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_position = 0;
};

}  // namespace Brimsel
