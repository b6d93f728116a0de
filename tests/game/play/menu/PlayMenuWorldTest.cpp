// Menu buttons built on the world of play: real fruit of the built pack to
// slice and real bombs to hit, cut by a real slash.
#include "game/play/menu/PlayMenuWorld.h"

#include "engine/files/XmlFile.h"
#include "engine/render/DisplayManager.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/slicing/SlicingSlash.h"
#include "tests/game/play/PlayWorld.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Buttons live in m_scope and their fruit and bombs in the entity manager. The tests follow the
// pointers between the two as either side is cut, thrown or destroyed.
class PlayMenuWorldTest : public PlayWorld::Test {
protected:
    void SetUp() override
    {
        PlayWorld::Test::SetUp();
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, 480, 0, 640);
        ASSERT_TRUE(m_pack.opened);
        // Fruit already loaded is dropped first, so that the indices found by name come from the
        // pack's definitions.
        UnloadFruitResources();
        LoadStringTables(0, ReadStringTableFile);
        ASSERT_TRUE(LoadFruitDefinitions());
        // The menu world must be installed before a button is made, since the button gets its
        // fruit or bomb from it.
        InstallPlayMenuWorld();
        m_slash = Make<SlicingSlash>(kEntitySlash);
        m_slash->Init(0, 0, nullptr);
        m_slash->PostUpdate(0.0f);
    }
    void TearDown() override
    {
        // Buttons go first, while the entities they point to still exist and can be told to forget
        // them.
        m_scope.List().DestroyAll();
        UninstallPlayMenuWorld();
        PlayWorld::Test::TearDown();
        UnloadStringTables();
    }

    // A fruitType below GetFruitCount() gives a fruit of that index, and GetFruitCount() itself
    // gives a bomb. The list takes the button over and destroys it.
    MenuButton* MakeButton(int fruitType, const Vector3& position)
    {
        auto* button = new MenuButton(TextureRef(), position, CountInto(m_slices), fruitType, Vector3{}, {});
        button->Init();
        m_scope.List().Add(button);
        return button;
    }
    // One frame of the menus: the world moves, then the controls.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            EntityManager::GetInstance().Update(kFrame);
            m_scope.Frame();
        }
    }
    // A blade stroke from a to b, then one slash update.
    void Stroke(Vector3 a, Vector3 b)
    {
        m_slash->ResetTrail();
        // The stroke starts as far before a as b lies after it, so the blade is already moving
        // when it reaches a. For a = (0, 20) and b = (120, 20) it starts at (-120, 20), giving
        // three evenly spaced places.
        m_slash->m_position = {a.x - (b.x - a.x), a.y - (b.y - a.y), 0.0f};
        m_slash->StartStroke();
        m_slash->m_position = a;
        m_slash->AddTrailPoint();
        m_slash->m_position = b;
        m_slash->AddTrailPoint();
        m_slash->Update(kFrame);
    }

    ScopedValue<float> m_resting{g_globals.menuSlide, -1.0f};  // the menus rest on screen
    ScopedValue<bool> m_menus{g_globals.menuMode, true};
    // Members are constructed in order of declaration, so this setting is in force before the pack
    // below is mounted, and it outlasts the pack on destruction.
    ScopedXmlScrambling m_scrambled{true};
    MountedPack m_pack;
    ListScope m_scope;
    SlicingSlash* m_slash = nullptr;
    int m_slices = 0;
};

TEST_F(PlayMenuWorldTest, ASlashAcrossTheHeldWatermelonFiresTheButtonAndSplitsTheFruit)
{
    const int watermelon = FindFruitIndex("watermelon");
    ASSERT_GE(watermelon, 0);
    // The world and the definitions must agree on the count, because the number after the last
    // fruit means a bomb.
    EXPECT_EQ(MenuWorld::GetInstance()->GetFruitCount(), GetFruitCount());
    MenuButton* button = MakeButton(watermelon, Vector3{60.0f, 20.0f, 0.0f});
    auto* fruit = dynamic_cast<Fruit*>(button->m_ownedEntity);
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->m_fruitType, watermelon);
    EXPECT_EQ(fruit->m_menuButton, button);
    EXPECT_TRUE(fruit->m_isMenuFruit);
    // Magnitudes are compared, so a spin may go either way.
    EXPECT_GE(std::fabs(fruit->m_halfSpin[0].x), 0.75f);
    EXPECT_GE(std::fabs(fruit->m_halfSpin[1].y), 0.5f);

    Frames(30);  // popped in; the fruit stays at the button
    EXPECT_EQ(button->m_popAngle, MenuButton::kFullPopAngle);
    ASSERT_EQ(button->m_fruit, fruit);
    EXPECT_FLOAT_EQ(fruit->m_position.x, 60.0f);
    EXPECT_FLOAT_EQ(fruit->m_position.y, 20.0f);
    EXPECT_EQ(m_slices, 0);

    Stroke({0.0f, 20.0f, 0.0f}, {120.0f, 20.0f, 0.0f});
    EXPECT_GT(fruit->m_splitTimer, 0.0f);  // cut: it splits a moment later
    // The split waits for the timer, so up to eight frames are allowed. Stopping at the first
    // count reads the velocities close to the moment of the split.
    for (int frame = 0; frame < 8 && m_slices == 0; ++frame)
        Frames(1);
    EXPECT_TRUE(fruit->m_sliced);
    EXPECT_EQ(m_slices, 1);
    // Firing the button also scatters what the other buttons hold.
    EXPECT_EQ(m_round.scatters, 1);
    EXPECT_EQ(button->m_fruit, nullptr);
    // The squared length of the velocity difference is zero if both halves move alike.
    const float apart = fruit->m_velocity.x - fruit->m_half2Velocity.x;
    const float apartY = fruit->m_velocity.y - fruit->m_half2Velocity.y;
    EXPECT_GT(apart * apart + apartY * apartY, 0.001f);  // the halves fly apart
}

TEST_F(PlayMenuWorldTest, AScatterThrowsHeldFruitAndBombsAwayWithoutFiringTheirButtons)
{
    MenuButton* fruitButton = MakeButton(FindFruitIndex("kiwi"), Vector3{-80.0f, 0.0f, 0.0f});
    MenuButton* bombButton = MakeButton(GetFruitCount(), Vector3{80.0f, 0.0f, 0.0f});
    auto* fruit = static_cast<Fruit*>(fruitButton->m_ownedEntity);
    Bomb* bomb = static_cast<Bomb*>(bombButton->m_ownedEntity);
    Frames(30);
    ASSERT_EQ(fruitButton->m_fruit, fruit);

    ScatterFruitAndBombs();
    // The buttons let go during their own update, so one frame has to pass before the pointer is
    // checked.
    Frames(1);
    EXPECT_EQ(fruitButton->m_fruit, nullptr);
    EXPECT_EQ(m_slices, 0);
    // A held fruit stays at its button's place, so a change over three frames shows that it has
    // been let go.
    const Vector3 fruitAt = fruit->m_position;
    const Vector3 bombAt = bomb->m_position;
    Frames(3);
    EXPECT_NE(fruit->m_position.x, fruitAt.x);  // thrown, no longer held
    EXPECT_NE(bomb->m_position.y, bombAt.y);
    EXPECT_EQ(m_slices, 0);
}

TEST_F(PlayMenuWorldTest, ABombButtonFiresWhenItsBombIsHit)
{
    MenuButton* button = MakeButton(GetFruitCount(), Vector3{-50.0f, 0.0f, 0.0f});
    auto* bomb = dynamic_cast<Bomb*>(button->m_ownedEntity);
    ASSERT_NE(bomb, nullptr);
    // A menu bomb hangs still, and hitting it must not end the round, which the empty gameOvers
    // list confirms below.
    EXPECT_FALSE(bomb->m_flies);
    EXPECT_TRUE(bomb->m_harmless);
    Frames(30);
    EXPECT_EQ(m_slices, 0);

    // The stroke runs from -110 to 10, with the bomb at -50 in its middle.
    Stroke({-110.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    // Unlike a fruit, which splits a few frames later, the bomb fires its button within the slash
    // update.
    EXPECT_EQ(m_slices, 1);
    EXPECT_EQ(m_round.scatters, 1);
    EXPECT_TRUE(m_round.gameOvers.empty());
    Frames(1);
    EXPECT_EQ(button->m_fruit, nullptr);
}

TEST_F(PlayMenuWorldTest, TheButtonForgetsItsEntityWhenItGoesAndTheEntityForgetsAGoneButton)
{
    const int apple = FindFruitIndex("apple");
    MenuButton* fruitButton = MakeButton(apple, Vector3{0.0f, 0.0f, 0.0f});
    MenuButton* bombButton = MakeButton(GetFruitCount(), Vector3{100.0f, 0.0f, 0.0f});
    auto* fruit = static_cast<Fruit*>(fruitButton->m_ownedEntity);
    auto* bomb = static_cast<Bomb*>(bombButton->m_ownedEntity);
    Frames(3);

    // Dropping the fruit or removing the bomb must clear the links at once, without waiting for a
    // frame.
    fruit->Drop(false);
    EXPECT_EQ(fruitButton->m_fruit, nullptr);
    EXPECT_EQ(fruitButton->m_ownedEntity, nullptr);
    EXPECT_EQ(fruit->m_menuButton, nullptr);
    bomb->Remove();
    EXPECT_EQ(bombButton->m_fruit, nullptr);
    EXPECT_EQ(bombButton->m_ownedEntity, nullptr);
    // Both buttons now update with no entity, which they must survive.
    Frames(3);

    // A button that goes first leaves its entity no pointer back to it.
    MenuButton* held = MakeButton(GetFruitCount(), Vector3{0.0f, 50.0f, 0.0f});
    auto* orphan = static_cast<Bomb*>(held->m_ownedEntity);
    m_scope.List().DestroyAll();
    EXPECT_EQ(orphan->m_menuButton, nullptr);
    EntityManager::GetInstance().Clear();  // releases it without touching the button
}

TEST_F(PlayMenuWorldTest, DraggingAMenuListSetsTheBladeBitAndEmittersComeFromTheParticles)
{
    MenuWorld* world = MenuWorld::GetInstance();
    world->SetMenuDragging(true);
    // The bit is masked out, since other slash powers may share the word.
    EXPECT_NE(GetSlashPower() & kMenuDrag, 0u);
    world->SetMenuDragging(false);
    EXPECT_EQ(GetSlashPower() & kMenuDrag, 0u);
    // An unknown effect name yields null, so callers have to check the emitter.
    EXPECT_EQ(world->CreateEmitter(HashNameLower("no such effect")), nullptr);
}

}  // namespace
