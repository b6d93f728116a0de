#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Brimsel {

// Hands out the type id of one delegate class: the first call returns
// 0xF00D0001 and every later one the next number. Ids are only compared.
std::uint32_t NextDelegateTypeId();

// A callback held by value: either a free function (Global) or an object with
// one of its member functions (Callee<Class>). The delegate object lives in a
// fixed inline buffer, so holders copy, compare and invoke without allocating
// and without knowing which kind they hold.
template <class R, class... Args>
class Delegate {
public:
    static constexpr std::size_t kStorageSize = 32;

    class BaseDelegate {
    public:
        virtual ~BaseDelegate() = default;
        // Empties the holder, then places a copy of this delegate in it.
        virtual void CloneInto(Delegate& holder) const = 0;
        virtual R Invoke(Args... args) const = 0;
        virtual std::uint32_t TypeId() const = 0;
        // Only called with a delegate of the same concrete class.
        virtual bool Equals(const BaseDelegate& other) const = 0;

        Delegate ToDelegate() const
        {
            Delegate holder;
            CloneInto(holder);
            return holder;
        }

    protected:
        BaseDelegate() = default;
        BaseDelegate(const BaseDelegate&) = default;
        BaseDelegate& operator=(const BaseDelegate&) = default;
    };

    class Global final : public BaseDelegate {
    public:
        using Function = R (*)(Args...);

        explicit Global(Function function) : m_function(function) {}

        void CloneInto(Delegate& holder) const override { holder.template Emplace<Global>(*this); }
        R Invoke(Args... args) const override { return m_function(std::forward<Args>(args)...); }
        std::uint32_t TypeId() const override { return ClassTypeId<Global>(); }
        bool Equals(const BaseDelegate& other) const override
        {
            return m_function == static_cast<const Global&>(other).m_function;
        }

    private:
        Function m_function;
    };

    // The member function pointer carries any this-adjustment a class with
    // several bases needs, so comparing it compares the adjustment as well.
    template <class Class>
    class Callee final : public BaseDelegate {
    public:
        using Method = R (Class::*)(Args...);

        Callee(Class* object, Method method) : m_object(object), m_method(method) {}

        void CloneInto(Delegate& holder) const override { holder.template Emplace<Callee>(*this); }
        R Invoke(Args... args) const override { return (m_object->*m_method)(std::forward<Args>(args)...); }
        std::uint32_t TypeId() const override { return ClassTypeId<Callee>(); }
        bool Equals(const BaseDelegate& other) const override
        {
            const Callee& callee = static_cast<const Callee&>(other);
            return m_method == callee.m_method && m_object == callee.m_object;
        }

    private:
        Class* m_object;
        Method m_method;
    };

    Delegate() noexcept { MarkEmpty(); }

    // A null function gives an empty holder.
    Delegate(typename Global::Function function) : Delegate()
    {
        if (function != nullptr)
            Global(function).CloneInto(*this);
    }

    Delegate(const Delegate& other) : Delegate()
    {
        if (!other.IsEmpty())
            other.Object()->CloneInto(*this);
    }

    Delegate& operator=(const Delegate& other)
    {
        if (this != &other) {
            Clear();
            if (!other.IsEmpty())
                other.Object()->CloneInto(*this);
        }
        return *this;
    }

    ~Delegate() { Clear(); }

    void Clear() noexcept
    {
        if (IsEmpty())
            return;
        Object()->~BaseDelegate();
        MarkEmpty();
    }

    bool IsEmpty() const noexcept { return m_isEmpty != 0; }

    // An empty holder does nothing and yields the zero value of R.
    R Invoke(Args... args) const
    {
        if (IsEmpty()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return Object()->Invoke(std::forward<Args>(args)...);
    }

    // Two empty holders are equal; otherwise both must hold delegates of the
    // same class that target the same function (and object).
    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        if (a.IsEmpty() || b.IsEmpty())
            return a.IsEmpty() == b.IsEmpty();
        return a.Object()->TypeId() == b.Object()->TypeId() && a.Object()->Equals(*b.Object());
    }

private:
    template <class Concrete>
    static std::uint32_t ClassTypeId()
    {
        static const std::uint32_t id = NextDelegateTypeId();
        return id;
    }

    template <class Concrete>
    void Emplace(const Concrete& source)
    {
        static_assert(sizeof(Concrete) <= kStorageSize, "delegate object must fit the inline buffer");
        static_assert(alignof(Concrete) <= alignof(void*), "delegate object alignment exceeds the buffer's");
        // Copied out first: the source may be the object this holder holds.
        const Concrete copy(source);
        Clear();
        ::new (static_cast<void*>(m_storage)) Concrete(copy);
        m_isEmpty = 0;
    }

    const BaseDelegate* Object() const noexcept
    {
        return std::launder(reinterpret_cast<const BaseDelegate*>(m_storage));
    }

    void MarkEmpty() noexcept
    {
        std::memset(m_storage, 0, sizeof(void*));
        m_isEmpty = 1;
    }

    alignas(void*) unsigned char m_storage[kStorageSize];
    std::uint8_t m_isEmpty;
};

template <class R>
using Delegate0 = Delegate<R>;
template <class R, class A1>
using Delegate1 = Delegate<R, A1>;
template <class R, class A1, class A2>
using Delegate2 = Delegate<R, A1, A2>;
template <class R, class A1, class A2, class A3>
using Delegate3 = Delegate<R, A1, A2, A3>;

namespace DelegateLayout {
struct Probe {
    void Method();
};
}  // namespace DelegateLayout

// An object with a member function is the largest delegate there is.
static_assert(sizeof(Delegate0<void>::Callee<DelegateLayout::Probe>) <= Delegate0<void>::kStorageSize,
              "a member-function delegate must fit the holder's inline buffer");

}  // namespace Brimsel
