#pragma once

#include <atomic>
#include <cstdint>

namespace Brimsel {

class __WeakReferenceData;

// The intrusive strong count of a shared object, plus the weak block that is
// made the first time a WeakPtr observes it. Every change is atomic, so
// references may be taken and dropped from any thread.
class __ReferenceCounterData {
public:
    virtual ~__ReferenceCounterData();

    // Counts belong to the object, never to its value: a copy starts afresh.
    __ReferenceCounterData(const __ReferenceCounterData&) : __ReferenceCounterData() {}
    __ReferenceCounterData& operator=(const __ReferenceCounterData&) { return *this; }

    std::int32_t AddReference() noexcept;
    // Returns the new count. At 0 the object is deleted and 0 returned, unless
    // a WeakPtr lock is in progress: then the object stays for the lock to take
    // over, and 1 is returned.
    std::int32_t Release() noexcept;
    // The weak block, created on first use.
    __WeakReferenceData* GetWeakData();

    std::int32_t GetReferenceCount() const noexcept { return m_strongCount.load(); }

protected:
    __ReferenceCounterData() = default;

private:
    std::atomic<std::int32_t> m_strongCount{0};
    std::atomic<__WeakReferenceData*> m_weakData{nullptr};
};

// Shared between an object and its WeakPtrs. Its own count holds one for the
// living object and one per WeakPtr. alive is 1 while the object lives, 0 once
// it has died, and above 1 while locks are taking references to it.
class __WeakReferenceData final : public __ReferenceCounterData {
public:
    __WeakReferenceData() = default;

    std::atomic<std::int32_t> alive{1};
};

// Base of every shared engine object.
class ReferenceCounter : public __ReferenceCounterData {
public:
    // The counter of this object; a class that reaches its counter through
    // another base answers with that one.
    virtual __ReferenceCounterData* GetCounterData() const;

protected:
    ReferenceCounter() = default;
};

}  // namespace Brimsel
