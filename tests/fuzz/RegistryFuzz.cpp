// "registry.ini": loaded from a file as at start-up, then the values the game
// reads looked up, and a few others.
#include "platform/system/Registry.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::RegistryStore store;
    if (!store.LoadFile(Fuzz::WriteScratchFile("registry.ini", {data, size})))
        return 0;
    const char* const key = "HKEY_LOCAL_MACHINE\\Software\\Tarnwell Studios\\Zestrel";
    for (const char* name : {"InstallFolder", "installfolder", "Language", ""}) {
        std::string value;
        if (store.Get(key, name, value))
            Fuzz::Use(value);
    }
    std::string value;
    if (store.Get("", "", value))
        Fuzz::Use(value);
    return 0;
}
