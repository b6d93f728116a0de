#pragma once

namespace Brimsel {

// The password of the asset archive, fixed when the program is built. The
// game and the pack builder share it; it is never printed or logged.
const char* ArchivePassword();

}  // namespace Brimsel
