/*
 * Splits a version text into parts and packs them into one integer.
 */
#include "game/progress/save/VersionNumber.h"

#include "engine/app/VersionNumber.h"

std::int32_t ParseVersionNumber(const char* text)
{
    if (!text)
        return 10000;
    return Brimsel::PackVersionParts(Brimsel::ParseVersionParts(text));
}
