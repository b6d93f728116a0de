/*
 * Checks the intrusive reference counting behind SmartPtr and WeakPtr. The test objects add to an
 * outside counter when destroyed, so a missed or repeated destruction shows even after the object
 * is gone. A strong pointer raises the count in the object. Weak pointers share a separate block,
 * which records whether the object is alive and has its own count, so it can outlast the object.
 */
#include "engine/core/SmartPtr.h"
#include "engine/core/WeakPtr.h"

#include <gtest/gtest.h>

namespace {

struct Counted : Brimsel::ReferenceCounter {
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }
    int* m_destroyed;
};

// The counter is not the first base here, so the pointers must go through
// GetCounterData.
struct Interface {
    virtual ~Interface() = default;
    virtual int Value() const = 0;
};
struct Shared : Interface, Brimsel::ReferenceCounter {
    explicit Shared(int* destroyed) : m_destroyed(destroyed) {}
    ~Shared() override { ++*m_destroyed; }
    int Value() const override { return 42; }
    int* m_destroyed;
};

TEST(SmartPtr, CountsStrongReferences)
{
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    // A new object starts at 0, and the first SmartPtr brings it to 1.
    EXPECT_EQ(object->GetReferenceCount(), 0);
    {
        Brimsel::SmartPtr<Counted> first(object);
        Brimsel::SmartPtr<Counted> second = first;
        Brimsel::SmartPtr<Counted> third;
        third.Assign(second);
        EXPECT_EQ(object->GetReferenceCount(), 3);

        // Assigning a pointer to itself must leave the count as it was, both through the operator
        // and through Assign.
        first = first;
        third.Assign(third);
        EXPECT_EQ(object->GetReferenceCount(), 3);

        Brimsel::SmartPtr<Counted> moved(std::move(second));
        // A move hands the reference over: the source becomes null and the total stays at 3.
        EXPECT_EQ(second.Get(), nullptr);
        EXPECT_EQ(object->GetReferenceCount(), 3);

        first.Reset();
        // The first Reset cleared the pointer, so the second must not release again. The two
        // remaining references belong to third and moved.
        first.Reset();
        EXPECT_EQ(object->GetReferenceCount(), 2);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);

    Brimsel::SmartPtr<Counted> empty;
    empty.Reset();
    empty = empty;
    EXPECT_FALSE(empty);
}

TEST(SmartPtr, WorksWhenTheCounterIsNotTheFirstBase)
{
    int destroyed = 0;
    {
        Brimsel::SmartPtr<Shared> shared(new Shared(&destroyed));
        Brimsel::WeakPtr<Shared> weak(shared);
        // Lock returns a temporary strong pointer that keeps the object until the end of this
        // statement, so the count is back to 1 on the next line.
        EXPECT_EQ(weak.Lock()->Value(), 42);
        EXPECT_EQ(shared->GetReferenceCount(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(WeakPtr, LocksWhileTheObjectLivesAndNullAfter)
{
    int destroyed = 0;
    Brimsel::WeakPtr<Counted> never;
    EXPECT_FALSE(never.Lock());

    Brimsel::SmartPtr<Counted> strong(new Counted(&destroyed));
    Brimsel::WeakPtr<Counted> weak(strong);
    {
        Brimsel::SmartPtr<Counted> locked = weak.Lock();
        EXPECT_EQ(locked.Get(), strong.Get());
        EXPECT_EQ(strong->GetReferenceCount(), 2);
    }
    EXPECT_EQ(strong->GetReferenceCount(), 1);

    Brimsel::WeakPtr<Counted> copy(weak);
    strong.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.Lock());
    EXPECT_FALSE(copy.Lock());
    Brimsel::WeakPtr<Counted> copyOfDead = copy;  // the block outlives the object
    EXPECT_FALSE(copyOfDead.Lock());
    EXPECT_EQ(destroyed, 1);
}

TEST(WeakPtr, ObserversShareOneBlockThatOutlivesTheObject)
{
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    Brimsel::SmartPtr<Counted> strong(object);
    Brimsel::WeakPtr<Counted> first(strong);
    Brimsel::WeakPtr<Counted> second;
    second = object;
    Brimsel::__WeakReferenceData* block = object->GetWeakData();
    // The object itself holds one reference on its block. Destroying the object gives that one up,
    // which leaves the two observers.
    EXPECT_EQ(block->GetReferenceCount(), 3);  // the object and two observers

    strong.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(block->GetReferenceCount(), 2);
    EXPECT_EQ(block->alive.load(), 0);
    first.Reset();
    EXPECT_EQ(block->GetReferenceCount(), 1);
    second.Reset();  // deletes the block; ASan reports a leak or a double free
}

TEST(WeakPtr, ALockInProgressKeepsTheObjectForTheLock)
{
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    Brimsel::WeakPtr<Counted> weak(object);
    Brimsel::__WeakReferenceData* block = object->GetWeakData();
    object->AddReference();

    block->alive.fetch_add(1);  // as a lock does before taking its reference
    // The 1 returned here is not a reference still held: a single AddReference and Release
    // afterwards reach 0 and destroy the object. It only reports that the object was not
    // destroyed, because alive was raised.
    EXPECT_EQ(object->Release(), 1);  // the last release cannot finish
    EXPECT_EQ(destroyed, 0);
    object->AddReference();  // the lock takes over
    // The lock gives up its mark on alive only after it has taken a reference, so the object is
    // protected throughout.
    block->alive.fetch_sub(1);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak.Lock());
}

TEST(WeakPtr, ObjectDestroyedWithoutReleaseLocksToNull)
{
    int destroyed = 0;
    Brimsel::WeakPtr<Counted> weak;
    {
        // This object is never reference counted, so its destructor alone has to mark the block as
        // dead for the observer that remains.
        Counted onStack(&destroyed);
        weak = &onStack;
    }
    EXPECT_FALSE(weak.Lock());
}

}  // namespace
