/*
 * Keeps a shared object alive by holding one count on it, reached through GetCounterData. Copies
 * and raw pointers go through Assign, which adds a count, while moves hand over the existing one.
 * Whatever pointer is displaced ends in ReleaseObject, where the last count deletes the object.
 */
#pragma once

#include "engine/core/ReferenceCounter.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace Brimsel {

// One strong reference to a ReferenceCounter-derived object. The stored
// pointer only changes by atomic exchange, and a new reference is taken
// before the old one is dropped, so assigning a pointer to itself is safe.
template <class T>
class SmartPtr {
public:
    SmartPtr() noexcept = default;
    SmartPtr(std::nullptr_t) noexcept {}
    // A new object starts at count 0, so its first SmartPtr brings it to 1. It must come from new,
    // since the last release deletes it.
    SmartPtr(T* object) { Assign(object); }
    SmartPtr(const SmartPtr& other) { Assign(other.Get()); }
    template <class U>
    SmartPtr(const SmartPtr<U>& other)
    {
        Assign(other.Get());
    }
    SmartPtr(SmartPtr&& other) noexcept : m_object(other.m_object.exchange(nullptr)) {}
    ~SmartPtr() { Reset(); }

    SmartPtr& operator=(const SmartPtr& other)
    {
        Assign(other.Get());
        return *this;
    }
    template <class U>
    SmartPtr& operator=(const SmartPtr<U>& other)
    {
        Assign(other.Get());
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        // The reference moves across without touching its count, and other is left null; only the
        // object held here before is released.
        if (this != &other)
            ReleaseObject(m_object.exchange(other.m_object.exchange(nullptr)));
        return *this;
    }
    SmartPtr& operator=(T* object)
    {
        Assign(object);
        return *this;
    }

    void Assign(const SmartPtr& source) { Assign(source.Get()); }
    void Assign(T* object)
    {
        // Assigning the object already held takes a count of 1 to 2 and back to 1; releasing first
        // would reach 0 and delete it.
        if (object != nullptr)
            object->GetCounterData()->AddReference();
        ReleaseObject(m_object.exchange(object));
    }

    // The pointer is null before the release runs, so a destructor that looks back here finds no
    // object.
    void Reset() noexcept { ReleaseObject(m_object.exchange(nullptr)); }

    T* Get() const noexcept { return m_object.load(); }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    template <class U>
    bool operator==(const SmartPtr<U>& other) const noexcept
    {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }

private:
    static void ReleaseObject(T* object) noexcept
    {
        if (object != nullptr)
            object->GetCounterData()->Release();
    }

    std::atomic<T*> m_object{nullptr};
};

}  // namespace Brimsel
