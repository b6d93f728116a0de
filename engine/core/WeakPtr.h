#pragma once

#include "engine/core/ReferenceCounter.h"
#include "engine/core/SmartPtr.h"

#include <atomic>
#include <cstddef>

namespace Brimsel {

// Observes a ReferenceCounter-derived object without keeping it alive; Lock
// gives a strong reference while the object lives and null once it has died.
template <class T>
class WeakPtr {
public:
    WeakPtr() noexcept = default;
    WeakPtr(T* object) { Assign(object); }
    WeakPtr(const SmartPtr<T>& object) { Assign(object.Get()); }
    // A copy shares the block, so copying works after the object has died.
    WeakPtr(const WeakPtr& other) { CopyFrom(other); }
    ~WeakPtr() { Reset(); }

    WeakPtr& operator=(const WeakPtr& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    WeakPtr& operator=(T* object)
    {
        Assign(object);
        return *this;
    }
    WeakPtr& operator=(const SmartPtr<T>& object)
    {
        Assign(object.Get());
        return *this;
    }

    void Assign(T* object)
    {
        Reset();
        m_object = object;
        if (object == nullptr)
            return;
        __WeakReferenceData* block = object->GetCounterData()->GetWeakData();
        block->AddReference();
        ReleaseBlock(m_block.exchange(block));
    }

    void Reset() noexcept { ReleaseBlock(m_block.exchange(nullptr)); }

    SmartPtr<T> Lock() const
    {
        __WeakReferenceData* block = m_block.load();
        if (block == nullptr)
            return nullptr;
        std::int32_t alive = block->alive.load();
        do {
            if (alive == 0)
                return nullptr;
        } while (!block->alive.compare_exchange_weak(alive, alive + 1));
        // While alive is above 1 a concurrent last Release leaves the object
        // standing, so this reference is valid even if the count was 0.
        SmartPtr<T> result(m_object);
        block->alive.fetch_sub(1);
        return result;
    }

private:
    void CopyFrom(const WeakPtr& other)
    {
        __WeakReferenceData* block = other.m_block.load();
        if (block != nullptr)
            block->AddReference();
        m_object = other.m_object;
        ReleaseBlock(m_block.exchange(block));
    }

    static void ReleaseBlock(__WeakReferenceData* block) noexcept
    {
        if (block != nullptr)
            block->Release();
    }

    T* m_object = nullptr;
    std::atomic<__WeakReferenceData*> m_block{nullptr};
};

}  // namespace Brimsel
