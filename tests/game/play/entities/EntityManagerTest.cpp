/*
 * Checks the manager that keeps live entities in one list per type, moves dead ones to a pool and
 * hands them out again. Most tests fill it with ProbeEntity objects, whose calls go to g_log and
 * whose names count up from e0, so a log shows the exact order of a pass. Later tests swap in the
 * real factory or a small entity heap to see what happens when nothing can be built or memory runs
 * out. The manager is a singleton shared by the tests, so the fixture shuts it down before and
 * after each one, and entities built in a local heap must be cleared before that heap goes.
 */
#include "game/play/entities/EntityManager.h"

#include "engine/core/EntityHeap.h"
#include "engine/core/NameHash.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

// Records its calls; dies in its update when asked to, and may create
// another entity from inside the pass.
class ProbeEntity : public Brimsel::Entity {
public:
    explicit ProbeEntity(std::string name) : m_name(std::move(name)) {}
    ~ProbeEntity() override { ++s_deleted; }

    void Release() override
    {
        ++m_releases;
        Entity::Release();
    }
    void Update(float) override
    {
        g_log.push_back(m_name + ".update");
        // The flag only marks the entity. The manager takes it off its list at the end of the
        // pass, so the entity still gets its post-update.
        if (m_dieInUpdate)
            m_flags |= kEntityDead;
        if (m_spawnType >= 0) {
            Brimsel::Entity* child = EntityManager::GetInstance().Create(m_spawnType);
            // Reset at once so that a parent makes a single child, even when it is updated again
            // or Create gave null.
            m_spawnType = -1;
            // Create clears only one flag of a pooled entity, so a child from the pool could still
            // carry kEntityDead. Zeroing the flags lets it take part in the pass.
            if (child != nullptr)
                child->m_flags = 0;
        }
    }
    void Render() override { g_log.push_back(m_name + ".render"); }
    void PostUpdate(float) override { g_log.push_back(m_name + ".post"); }

    std::string m_name;
    bool m_dieInUpdate = false;
    std::int32_t m_spawnType = -1;
    int m_releases = 0;
    static inline int s_deleted = 0;
};

// Counts the probes the factory has built. It gives the names e0, e1 and so on in order of
// creation, and shows whether Create used the pool or built something new.
int g_made = 0;

Brimsel::Entity* MakeProbe(std::int32_t type)
{
    // Refuses types outside the table, so a bad type gives null and does not use up a number.
    if (type < 0 || type >= kEntityTypeCount)
        return nullptr;
    return new ProbeEntity("e" + std::to_string(g_made++));
}

class EntityManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_made = 0;
        ProbeEntity::s_deleted = 0;
        // Shutdown comes first because an earlier test may have left the singleton in use; Init
        // then makes the empty lists that Create needs.
        m_manager.Shutdown();
        m_manager.Init();
        m_manager.SetFactory(EntityManager::Factory(&MakeProbe));
    }
    void TearDown() override
    {
        m_manager.Shutdown();
        // The probe factory must not stay installed for tests that use the same singleton
        // afterwards.
        m_manager.SetFactory(EntityManager::Factory());
    }

    ProbeEntity* Make(std::int32_t type)
    {
        // The cast holds only while MakeProbe is the factory; tests that install
        // CreateEntityByType call Create directly instead.
        auto* probe = static_cast<ProbeEntity*>(m_manager.Create(type));
        EXPECT_NE(probe, nullptr);
        return probe;
    }

    EntityManager& m_manager = EntityManager::GetInstance();
};

TEST_F(EntityManagerTest, DeadEntitiesArePooledAtTheEndOfThePassAndHandedOutNewestFirst)
{
    ProbeEntity* a = Make(kEntityBomb);
    ProbeEntity* b = Make(kEntityBomb);
    ProbeEntity* fruit = Make(kEntityFruit);
    a->m_dieInUpdate = true;
    b->m_dieInUpdate = true;
    // The bombs are e0 and e1 and the fruit is e2, but lists run in type order, so e2 goes first.
    // Both bombs die and enter the pool in list order, which leaves b as the newest.
    m_manager.Update(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"e2.update", "e2.post", "e0.update", "e0.post", "e1.update", "e1.post"}))
        << "fruit before bombs, and a dying entity still gets its post-update";
    EXPECT_EQ(m_manager.CountOfType(kEntityBomb), 0u);
    EXPECT_EQ(m_manager.GetPoolCount(), 2u);

    g_log.clear();
    m_manager.Render();
    EXPECT_EQ(g_log, std::vector<std::string>{"e2.render"}) << "the dead are not drawn";

    // Set by hand so that the check below can tell that Create cleared it.
    a->m_flags |= kEntityInactive;
    EXPECT_EQ(m_manager.Create(kEntityBomb), b) << "the newest pooled bomb comes back";
    EXPECT_TRUE(b->HasFlags(kEntityDead)) << "only flag 0x01 is cleared; Init clears the rest";
    EXPECT_EQ(m_manager.Create(kEntityBomb), a);
    EXPECT_FALSE(a->HasFlags(kEntityInactive));
    EXPECT_EQ(m_manager.GetPoolCount(), 0u);
    // The living fruit e2 is still in its list and the pool is empty, so this builds the fourth
    // probe, e3.
    EXPECT_EQ(m_manager.Create(kEntityFruit)->m_type, kEntityFruit);
    EXPECT_EQ(g_made, 4) << "a fruit was not pooled, so the factory made one";
    EXPECT_NE(fruit, nullptr);
}

TEST_F(EntityManagerTest, ReservePausedAndNewbornEntitiesInOnePass)
{
    ProbeEntity* reserve = Make(kEntityFruit);
    // A reserve entity is neither updated nor drawn: the pass moves it straight to the pool, to be
    // handed out later.
    reserve->m_flags = kEntityReserve;
    ProbeEntity* paused = Make(kEntityCoin);
    paused->m_flags = kEntityInactive;
    ProbeEntity* parent = Make(kEntityFruit);
    parent->m_spawnType = kEntityBlast;
    ProbeEntity* sibling = Make(kEntityFruit);
    sibling->m_spawnType = kEntityFruit;

    // During this pass e2 creates the blast e4 and then e3 creates the fruit e5. A list may
    // therefore grow while it is being walked, and the walk has to notice the new end.
    m_manager.Update(0.0f);
    m_manager.Render();
    // e4 (a blast) and e5 (a fruit) are born during the pass: the fruit list
    // is still running and reaches e5; the blast list comes later.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"e2.update", "e2.post", "e3.update", "e3.post", "e5.update", "e5.post",
                                        "e4.update", "e4.post", "e2.render", "e3.render", "e5.render", "e4.render"}));
    EXPECT_EQ(m_manager.GetPoolCount(), 1u) << "the reserve went to the pool";
    EXPECT_EQ(m_manager.CountOfType(kEntityCoin), 1u) << "a paused entity keeps its place";
    EXPECT_EQ(m_manager.GetList(kEntityCoin)[0], paused);
    // Six were made and the reserve left, so e1 to e5 remain.
    EXPECT_EQ(m_manager.CountAll(), 5u);
    EXPECT_EQ(m_manager.Create(kEntityFruit), reserve);
}

TEST_F(EntityManagerTest, ListsAndThePoolGrowPastFiveHundredAndTwelve)
{
    std::vector<ProbeEntity*> all;
    // All 700 die in one pass, so the coin list and the pool both have to hold more than 512.
    // Taking them back from index 699 down to 0 shows that growth kept the order.
    for (int i = 0; i < 700; ++i) {
        all.push_back(Make(kEntityCoin));
        all.back()->m_dieInUpdate = true;
    }
    m_manager.Update(0.0f);
    EXPECT_EQ(m_manager.GetPoolCount(), 700u);
    EXPECT_EQ(m_manager.CountAll(), 0u);
    for (int i = 699; i >= 0; --i)
        EXPECT_EQ(m_manager.Create(kEntityCoin), all[static_cast<std::size_t>(i)]);
}

TEST_F(EntityManagerTest, ClearReleasesAndDeletesEveryEntityOnce)
{
    // One entity will be in the pool and the other in a live list when Clear runs, so a deletion
    // count of 2 covers both places and shows that neither is deleted twice.
    Make(kEntityFruit)->m_dieInUpdate = true;
    Make(kEntitySlash);
    m_manager.Update(0.0f);
    m_manager.Clear();
    EXPECT_EQ(ProbeEntity::s_deleted, 2);
    EXPECT_EQ(m_manager.CountAll(), 0u);
    EXPECT_EQ(m_manager.GetPoolCount(), 0u);
    Make(kEntityFruit);
    EXPECT_EQ(g_made, 3) << "after Clear the factory builds again";

    m_manager.Shutdown();
    // An update after Shutdown must do nothing. Create then gives null without asking the factory,
    // which is why g_made stays at 3.
    m_manager.Update(0.0f);
    EXPECT_EQ(m_manager.Create(kEntityFruit), nullptr) << "no lists to keep it in before Init";
    EXPECT_EQ(g_made, 3);
}

TEST_F(EntityManagerTest, CreateWithoutAWayToMakeTheType)
{
    m_manager.SetFactory(EntityManager::Factory());
    EXPECT_EQ(m_manager.Create(kEntityBomb), nullptr) << "no factory and nothing pooled";
    m_manager.SetFactory(EntityManager::Factory(&CreateEntityByType));
    // Valid types run from 0 to 4, so 5 and -1 lie just outside either end.
    EXPECT_EQ(m_manager.Create(5), nullptr);
    EXPECT_EQ(m_manager.Create(-1), nullptr);
    EXPECT_EQ(m_manager.Create(kEntityFruit), nullptr) << "no fruit class is installed here";
    Brimsel::Entity* slash = m_manager.Create(kEntitySlash);
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->m_type, kEntitySlash);
}

TEST_F(EntityManagerTest, TheFactoryBuildsInTheEntityHeapUntilItIsFull)
{
    m_manager.SetFactory(EntityManager::Factory(&CreateEntityByType));
    {
        EntityMemory memory(4096);
        Brimsel::Entity* first = m_manager.Create(kEntitySlash);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(memory.Heap().GetBlockInfo(first).state, EntityHeap::BlockState::InUse);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
        int made = 1;
        // Runs until the heap has no room for another slash; made already counts the first one.
        while (m_manager.Create(kEntitySlash) != nullptr)
            ++made;
        EXPECT_GT(made, 1);
        // 256 would mean 16 bytes or less per entity, so the count has to stay below that.
        EXPECT_LT(made, 4096 / 16) << "a full heap gives null instead of throwing";
        // The entities live inside memory, which is destroyed at the closing brace, so they have
        // to go now and not in TearDown.
        m_manager.Clear();
        EXPECT_EQ(memory.Heap().GetBump(), 0u) << "every block came back";
    }
}

// Dead entities wait in the pool for their own type. When a crowd of one
// type has filled the heap, a new entity of another type is still made: the
// oldest pooled ones give back as much room as it needs, and no more.
TEST_F(EntityManagerTest, AHeapFullOfPooledEntitiesMakesRoomForAnotherType)
{
    EntityMemory memory(4096);
    // The entities go before their heap, even when a check stops the test.
    struct ClearFirst {
        EntityManager& manager;
        // Locals are destroyed in reverse order, so this runs before the heap's destructor only
        // because clearFirst is declared after memory.
        ~ClearFirst() { manager.Clear(); }
    } clearFirst{m_manager};
    std::vector<Brimsel::Entity*> fruit;
    // Leaves the heap so full that not one more probe fits. They are all fruit, so none of them
    // can be reused for another type.
    while (Brimsel::Entity* made = m_manager.Create(kEntityFruit))
        fruit.push_back(made);
    ASSERT_GT(fruit.size(), 2u);
    for (Brimsel::Entity* dead : fruit)
        dead->m_flags |= kEntityDead;
    m_manager.Update(0.0f);
    ASSERT_EQ(m_manager.GetPoolCount(), fruit.size());

    // The type is refused before any pooled entity is given up, so a bad request costs nothing.
    EXPECT_EQ(m_manager.Create(5), nullptr);
    EXPECT_EQ(m_manager.GetPoolCount(), fruit.size()) << "an unknown type frees nothing";
    // Both types are built as ProbeEntity, so the room of a single pooled fruit is enough for the
    // coin. The oldest one goes, which keeps the newest for the next fruit.
    Brimsel::Entity* coin = m_manager.Create(kEntityCoin);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(m_manager.GetList(kEntityCoin).size(), 1u);
    EXPECT_EQ(ProbeEntity::s_deleted, 1) << "one pooled entity gave its room";
    EXPECT_EQ(m_manager.GetPoolCount(), fruit.size() - 1);
    EXPECT_EQ(m_manager.Create(kEntityFruit), fruit.back()) << "the newest pooled fruit is still handed out";
    m_manager.Clear();
    EXPECT_EQ(memory.Heap().GetBump(), 0u) << "every block came back";
}

TEST(EntityTypeTable, NamesOfTheFiveTypes)
{
    const std::pair<const char*, std::int32_t> names[] = {{"fruit", 0}, {"BOMB", 1},  {"coin", 2},
                                                          {"Slash", 3}, {"blast", 4}, {"splat", -1}};
    for (const auto& [name, type] : names) {
        // Starts as the opposite of the expected answer, so the check passes only if the function
        // writes it for known and unknown names alike.
        bool found = !(type >= 0);
        EXPECT_EQ(EntityTypeTable(HashNameLower(name), found), type) << name;
        EXPECT_EQ(found, type >= 0) << name;
    }
    EntityManager& manager = EntityManager::GetInstance();
    bool found = true;
    EXPECT_EQ(manager.ResolveTypeName(HashNameLower("bomb"), found), -1) << "no resolver installed";
    manager.SetTypeNameResolver(EntityManager::TypeNameResolver(&EntityTypeTable));
    EXPECT_EQ(manager.ResolveTypeName(HashNameLower("bomb"), found), 1);
    EXPECT_TRUE(found);
    // The singleton outlives this test, so the resolver is taken out again.
    manager.SetTypeNameResolver(EntityManager::TypeNameResolver());
}

}  // namespace
