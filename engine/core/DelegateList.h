#pragma once

#include "engine/core/Delegate.h"

#include <cstdint>
#include <iterator>
#include <list>

namespace Brimsel {

template <class DelegateType>
class DelegateList;

// An event: an ordered list of delegate holders, raised in turn. Listeners
// may add and remove entries (their own included) while the event is being
// raised: a removed entry is not called again, and an entry added during a
// raise waits for the next one.
template <class R, class... Args>
class DelegateList<Delegate<R, Args...>> {
public:
    using DelegateType = Delegate<R, Args...>;

    DelegateList() = default;
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;
    ~DelegateList() { Clear(); }

    // The same delegate may be added more than once.
    void Add(const DelegateType& delegate)
    {
        m_entries.push_back(Entry{delegate, false});
        ++m_count;
    }

    // Removes every entry equal to the delegate (see Delegate's operator==).
    void Remove(const DelegateType& delegate)
    {
        const DelegateType target(delegate);  // the argument may live in an entry
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->removed || !(it->delegate == target)) {
                ++it;
                continue;
            }
            --m_count;
            it = Drop(it);
        }
    }

    void Invoke(Args... args)
    {
        if (m_entries.empty())
            return;
        RaiseScope scope(*this);
        const auto last = std::prev(m_entries.end());
        for (auto it = m_entries.begin();; ++it) {
            if (!it->removed && !it->delegate.IsEmpty())
                it->delegate.Invoke(args...);
            if (it == last)
                break;
        }
    }

    void Clear()
    {
        m_count = 0;
        if (m_raiseDepth == 0) {
            m_entries.clear();
            return;
        }
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            Drop(it);
    }

    std::uint32_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

private:
    struct Entry {
        DelegateType delegate;
        bool removed;
    };
    using Iterator = typename std::list<Entry>::iterator;

    // While a raise walks the list, entries are only marked; the outermost
    // raise unlinks them when it ends.
    Iterator Drop(Iterator it)
    {
        if (m_raiseDepth == 0)
            return m_entries.erase(it);
        it->delegate.Clear();
        it->removed = true;
        m_hasRemoved = true;
        return std::next(it);
    }

    class RaiseScope {
    public:
        explicit RaiseScope(DelegateList& list) : m_list(list) { ++m_list.m_raiseDepth; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope()
        {
            if (--m_list.m_raiseDepth == 0 && m_list.m_hasRemoved) {
                m_list.m_entries.remove_if([](const Entry& entry) { return entry.removed; });
                m_list.m_hasRemoved = false;
            }
        }

    private:
        DelegateList& m_list;
    };

    std::list<Entry> m_entries;
    std::uint32_t m_count = 0;
    std::uint32_t m_raiseDepth = 0;
    bool m_hasRemoved = false;
};

}  // namespace Brimsel
