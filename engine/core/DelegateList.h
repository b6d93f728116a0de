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
        entries_.push_back(Entry{delegate, false});
        ++count_;
    }

    // Removes every entry equal to the delegate (see Delegate's operator==).
    void Remove(const DelegateType& delegate)
    {
        const DelegateType target(delegate);  // the argument may live in an entry
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->removed || !(it->delegate == target)) {
                ++it;
                continue;
            }
            --count_;
            it = Drop(it);
        }
    }

    void Invoke(Args... args)
    {
        if (entries_.empty())
            return;
        RaiseScope scope(*this);
        const auto last = std::prev(entries_.end());
        for (auto it = entries_.begin();; ++it) {
            if (!it->removed && !it->delegate.IsEmpty())
                it->delegate.Invoke(args...);
            if (it == last)
                break;
        }
    }

    void Clear()
    {
        count_ = 0;
        if (raiseDepth_ == 0) {
            entries_.clear();
            return;
        }
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            Drop(it);
    }

    std::uint32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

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
        if (raiseDepth_ == 0)
            return entries_.erase(it);
        it->delegate.Clear();
        it->removed = true;
        hasRemoved_ = true;
        return std::next(it);
    }

    class RaiseScope {
    public:
        explicit RaiseScope(DelegateList& list) : list_(list) { ++list_.raiseDepth_; }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope()
        {
            if (--list_.raiseDepth_ == 0 && list_.hasRemoved_) {
                list_.entries_.remove_if([](const Entry& entry) { return entry.removed; });
                list_.hasRemoved_ = false;
            }
        }

    private:
        DelegateList& list_;
    };

    std::list<Entry> entries_;
    std::uint32_t count_ = 0;
    std::uint32_t raiseDepth_ = 0;
    bool hasRemoved_ = false;
};

}  // namespace Brimsel
