// A DDS file: decoded, then every level and slice read.
#include "engine/resources/DDSTextureData.h"
#include "tests/fuzz/TextureWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (auto image = Brimsel::TextureFileFormat::ReadDDS({data, size}))
        Fuzz::WalkTextureLevels(*image);
    return 0;
}
