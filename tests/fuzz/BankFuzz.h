#pragma once

#include "platform/audio/BankFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <zlib.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace Fuzz {

// The input as a bank file: taken whole, or (with ZESTREL_FUZZ_PAYLOAD) as
// the payload behind a valid header of that magic, so that the fuzzer gets
// past the size and checksum checks.
inline std::vector<std::uint8_t> BankFile(const char (&magic)[4], const std::uint8_t* data, std::size_t size)
{
#ifdef ZESTREL_FUZZ_PAYLOAD
    std::vector<std::uint8_t> file(Platform::kBankHeaderSize + size);
    std::memcpy(file.data(), magic, 4);
    const std::uint32_t version = Platform::kBankFormatVersion;
    const auto payloadSize = static_cast<std::uint32_t>(size);
    const auto checksum = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
    for (int i = 0; i < 4; ++i) {
        file[4 + i] = static_cast<std::uint8_t>(i < 2 ? version >> (8 * i) : 0);
        file[8 + i] = static_cast<std::uint8_t>(payloadSize >> (8 * i));
        file[12 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    }
    if (size > 0)
        std::memcpy(file.data() + Platform::kBankHeaderSize, data, size);
    return file;
#else
    (void)magic;
    return {data, data + size};
#endif
}

// Reads the input as a bank with reader; false, the message used, when the
// reader refuses it.
template <class Data, class Reader>
bool ReadFuzzedBank(const char (&magic)[4], Reader reader, const std::uint8_t* data, std::size_t size, Data& out)
{
    const std::vector<std::uint8_t> file = BankFile(magic, data, size);
    std::string error;
    if (reader(file, out, error))
        return true;
    Use(error);
    return false;
}

}  // namespace Fuzz
