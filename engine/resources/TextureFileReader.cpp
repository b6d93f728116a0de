/*
 * Finds the decoder for a texture file by trial: a reader that returns null leaves the same bytes
 * to the next one.
 */
#include "engine/resources/TextureFileReader.h"

#include "engine/resources/DDSTextureData.h"
#include "engine/resources/Tex1Data.h"
#include "engine/resources/Tex2Data.h"

namespace Brimsel::TextureFileFormat {

std::unique_ptr<TextureSourceData> ReadTextureFile(std::span<const std::uint8_t> file)
{
    if (auto dds = ReadDDS(file))
        return dds;
    if (auto tex2 = ReadTex2(file))
        return tex2;
    return ReadTex1(file);
}

}  // namespace Brimsel::TextureFileFormat
