/*
 * Checks the order, links and clearing of PooledList. The second test stores SmartPtr values, so
 * reference counts show whether clearing or destroying the list releases each stored value exactly
 * once.
 */
#include "engine/core/PooledList.h"
#include "engine/core/SmartPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Model : Brimsel::ReferenceCounter {
    explicit Model(int* destroyed) : m_destroyed(destroyed) {}
    ~Model() override { ++*m_destroyed; }
    int* m_destroyed;
};

TEST(PooledList, KeepsValuesInPushOrder)
{
    PooledList<int> list;
    for (int i = 1; i <= 4; ++i)
        list.PushBack(i * 10);
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(list.Tail()->value, 40);
    EXPECT_EQ(list.Tail()->previous->value, 30);
    EXPECT_EQ(list.Head()->previous, nullptr);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Head(), nullptr);
    // Clearing an already empty list must do no harm, and the list has to accept new values
    // afterwards.
    list.Clear();
    list.PushBack(5);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{5}));
}

TEST(PooledList, ClearingReleasesEverySmartPtrOnce)
{
    int destroyed = 0;
    Brimsel::SmartPtr<Model> kept(new Model(&destroyed));
    {
        PooledList<Brimsel::SmartPtr<Model>> list;
        list.PushBack(kept);
        list.PushBack(kept);
        list.PushBack(Brimsel::SmartPtr<Model>(new Model(&destroyed)));
        // One reference is held by kept and two by the list nodes. The third node is the sole
        // owner of its model, so ClearNodes must destroy that one and bring this count back to 1.
        EXPECT_EQ(kept->GetReferenceCount(), 3);

        list.ClearNodes();
        EXPECT_EQ(kept->GetReferenceCount(), 1);
        EXPECT_EQ(destroyed, 1);

        list.PushBack(kept);
    }  // destruction clears as well
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
