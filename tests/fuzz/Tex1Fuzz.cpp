// A Tex1 file: decoded, then every level read.
#include "engine/resources/Tex1Data.h"
#include "tests/fuzz/TextureWalk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (auto image = Brimsel::TextureFileFormat::ReadTex1({data, size}))
        Fuzz::WalkTextureLevels(*image);
    return 0;
}
