/*
 * Checks the delegate holders that wrap a free function, or an object with a member function,
 * behind one call signature. A delegate is built from a function pointer or through Callee and
 * ToDelegate, then invoked, copied, cleared and compared. The tests fix the rules callers can lean
 * on: an empty holder yields a zero value, copies outlive the clearing of their source, and
 * equality depends on class, function and object together.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using IntFilter = Brimsel::Delegate1<int, int>;

int Twice(int value) { return value * 2; }
int Negate(int value) { return -value; }

struct Scaler {
    int factor;
    int Scale(int value) { return value * factor; }
    int Offset(int value) { return value + factor; }
};

// A receiver with two bases: its own method must see the whole object, so
// the member in the second base is reached at the right place.
struct FirstBase {
    virtual ~FirstBase() = default;
    std::int64_t padding = 0;
};
struct SecondBase {
    int seen = 0;
};
struct TwoBases : FirstBase, SecondBase {
    int Record(int value)
    {
        seen = value;
        return value + 1;
    }
};

TEST(Delegate, InvokesFreeFunctionsAndMembers)
{
    Scaler byThree{3};
    TwoBases target;

    const IntFilter global(&Twice);
    const IntFilter member = IntFilter::Callee<Scaler>(&byThree, &Scaler::Scale).ToDelegate();
    const IntFilter adjusted = IntFilter::Callee<TwoBases>(&target, &TwoBases::Record).ToDelegate();

    EXPECT_EQ(global.Invoke(5), 10);
    EXPECT_EQ(member.Invoke(5), 15);
    EXPECT_EQ(adjusted.Invoke(7), 8);
    // The returned 8 depends on the argument alone; it is target.seen that shows Record ran on the
    // right object.
    EXPECT_EQ(target.seen, 7);

    int flag = 0;
    struct Writer {
        // The reference has to pass through Invoke intact; a copy made on the way would leave flag
        // at 0.
        static void Write(int& out, int value) { out = value; }
    };
    Brimsel::Delegate2<void, int&, int>(&Writer::Write).Invoke(flag, 9);
    EXPECT_EQ(flag, 9);
}

TEST(Delegate, EmptyHoldersYieldZeroAndStayEmpty)
{
    // The cast gives nullptr the function pointer type, and a null function makes the holder empty
    // instead of holding something uncallable.
    IntFilter fromNull(static_cast<int (*)(int)>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
    EXPECT_EQ(fromNull.Invoke(4), 0);
    EXPECT_FALSE((Brimsel::Delegate1<bool, void*>().Invoke(nullptr)));
    EXPECT_EQ((Brimsel::Delegate0<int*>().Invoke()), nullptr);
    Brimsel::Delegate0<void>().Invoke();

    IntFilter held(&Twice);
    held.Clear();
    held.Clear();
    EXPECT_TRUE(held.IsEmpty());
    EXPECT_EQ(held.Invoke(4), 0);
}

TEST(Delegate, CopiesAreIndependentOfTheirSource)
{
    Scaler byTwo{2};
    IntFilter source = IntFilter::Callee<Scaler>(&byTwo, &Scaler::Scale).ToDelegate();
    IntFilter copy(source);
    IntFilter assigned(&Negate);
    assigned = source;
    source.Clear();
    EXPECT_EQ(copy.Invoke(4), 8);
    EXPECT_EQ(assigned.Invoke(4), 8);
    // Self-assignment must not release the held callee before copying it.
    assigned = assigned;
    EXPECT_EQ(assigned.Invoke(4), 8);
    assigned = source;
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(Delegate, EqualityNeedsSameClassFunctionAndObject)
{
    // Equal contents, different addresses: a and b show that objects are compared by identity.
    Scaler a{1};
    Scaler b{1};
    const auto callee = [](Scaler* object, int (Scaler::*method)(int)) {
        return IntFilter::Callee<Scaler>(object, method).ToDelegate();
    };
    struct Case {
        IntFilter left;
        IntFilter right;
        bool equal;
    };
    const Case cases[] = {
        {IntFilter(), IntFilter(), true},
        {IntFilter(), IntFilter(&Twice), false},
        {IntFilter(&Twice), IntFilter(&Twice), true},
        {IntFilter(&Twice), IntFilter(&Negate), false},
        {callee(&a, &Scaler::Scale), callee(&a, &Scaler::Scale), true},
        {callee(&a, &Scaler::Scale), callee(&b, &Scaler::Scale), false},
        {callee(&a, &Scaler::Scale), callee(&a, &Scaler::Offset), false},
        {callee(&a, &Scaler::Scale), IntFilter(&Twice), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << "case " << (&c - cases);
        EXPECT_EQ(c.right == c.left, c.equal) << "case " << (&c - cases);
    }
}

TEST(Delegate, EveryDelegateClassHasItsOwnTypeId)
{
    Scaler s{1};
    TwoBases t;
    // The last entry may wrap a null function because it is asked for its type id and not invoked.
    const std::uint32_t ids[] = {
        IntFilter::Global(&Twice).TypeId(),
        IntFilter::Callee<Scaler>(&s, &Scaler::Scale).TypeId(),
        IntFilter::Callee<TwoBases>(&t, &TwoBases::Record).TypeId(),
        Brimsel::Delegate1<void, int>::Global(nullptr).TypeId(),
    };
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_GT(ids[i], 0xF00D0000u);
        for (std::size_t j = i + 1; j < std::size(ids); ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    // Same class with another function: the id belongs to the class, not to the instance.
    EXPECT_EQ(IntFilter::Global(&Negate).TypeId(), ids[0]);
}

}  // namespace
