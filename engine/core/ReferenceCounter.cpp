#include "engine/core/ReferenceCounter.h"

namespace Brimsel {

__ReferenceCounterData::~__ReferenceCounterData()
{
    // An object destroyed without its last Release (a member or a stack
    // object) must still leave its WeakPtrs locking to null.
    if (__WeakReferenceData* weak = m_weakData.exchange(nullptr)) {
        weak->alive.store(0);
        weak->Release();
    }
}

std::int32_t __ReferenceCounterData::AddReference() noexcept { return m_strongCount.fetch_add(1) + 1; }

std::int32_t __ReferenceCounterData::Release() noexcept
{
    const std::int32_t count = m_strongCount.fetch_sub(1) - 1;
    if (count != 0)
        return count;
    __WeakReferenceData* weak = m_weakData.load();
    if (weak == nullptr) {
        delete this;
        return 0;
    }
    std::int32_t expected = 1;
    if (!weak->alive.compare_exchange_strong(expected, 0)) {
        // A lock in progress takes the object over and releases it later;
        // by then it may be gone, so nothing of it is read here.
        return 1;
    }
    m_weakData.store(nullptr);
    weak->Release();
    delete this;
    return 0;
}

__WeakReferenceData* __ReferenceCounterData::GetWeakData()
{
    __WeakReferenceData* installed = m_weakData.load();
    if (installed != nullptr)
        return installed;
    auto* created = new __WeakReferenceData;
    created->AddReference();  // the living object's hold
    if (m_weakData.compare_exchange_strong(installed, created))
        return created;
    created->Release();
    return installed;
}

__ReferenceCounterData* ReferenceCounter::GetCounterData() const { return const_cast<ReferenceCounter*>(this); }

}  // namespace Brimsel
