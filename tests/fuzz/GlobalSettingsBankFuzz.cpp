// The global settings bank: read, then every category and variable used.
#include "tests/fuzz/BankFuzz.h"

// The loops run only after the reader has accepted the input; a refused one ends with 0, as does a
// bank without categories or variables.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::GlobalSettingsData settings;
    if (!Fuzz::ReadFuzzedBank(Platform::kGlobalSettingsMagic, Platform::ReadGlobalSettings, data, size, settings))
        return 0;
    for (const auto& category : settings.categories) {
        Fuzz::Use(category.name);
        Fuzz::Use(category.volume);
    }
    for (const auto& variable : settings.variables) {
        Fuzz::Use(variable.name);
        // Adding the three values makes one Use read them all.
        Fuzz::Use(variable.initial + variable.minimum + variable.maximum);
    }
    return 0;
}
