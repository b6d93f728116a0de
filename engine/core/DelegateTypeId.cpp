/*
 * Draws delegate type ids from one atomic counter, so concurrent callers get different numbers.
 */
#include "engine/core/Delegate.h"

#include <atomic>

namespace Brimsel {

namespace {
constinit std::atomic<std::uint32_t> DelegateTypeIdCounter{0xF00D0000u};
}

// fetch_add returns the old value, hence the + 1.
std::uint32_t NextDelegateTypeId() { return DelegateTypeIdCounter.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace Brimsel
