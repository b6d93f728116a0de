// zestrel-assets: builds the stand-in data pack.
//   zestrel-assets build <data folder> <install folder>   (the pack and the sound banks)
//   zestrel-assets scramble <input> <output>    (also: unscramble)
#include "engine/files/ArchivePassword.h"
#include "tools/zestrel-assets/PackBuilder.h"
#include "tools/zestrel-assets/SoundBuilder.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: zestrel-assets build <data folder> <install folder>\n"
                 "       zestrel-assets scramble|unscramble <input> <output>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    const std::string command = argv[1];
    std::string error;
    bool ok = false;
    if (command == "build")
        ok = BuildPack(argv[2], argv[3], Brimsel::ArchivePassword(), error) && BuildSoundBanks(argv[3], error);
    else if (command == "scramble" || command == "unscramble")
        ok = ScrambleFile(argv[2], argv[3], error);
    else
        return Usage();
    if (!ok) {
        std::fprintf(stderr, "zestrel-assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
