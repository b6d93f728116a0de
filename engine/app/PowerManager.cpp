/*
 * Makes the one shared PowerManager on the first GetInstance call.
 */
#include "engine/app/PowerManager.h"

PowerManager& PowerManager::GetInstance()
{
    static PowerManager instance;
    return instance;
}
