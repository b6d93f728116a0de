#include "engine/render/DisplayManager.h"

namespace Brimsel {

DisplayManagerPC& DisplayManagerPC::Instance()
{
    static DisplayManagerPC instance;
    return instance;
}

}  // namespace Brimsel
