#pragma once

// The dojo's screens driven as the game does: the item fixture's inventory,
// a control list, touch points and the stand-in world of play, with links
// that find every fruit by name and a pool that records the cues played.
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/ShopListItem.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/ui/widgets/ScrollingMenu.h"
#include "tests/game/progress/items/ItemTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"

#include <functional>
#include <string>

class DojoTest : public ItemTest {
protected:
    static constexpr int kPineapple = 3;

    void SetUp() override
    {
        ItemTest::SetUp();
        g_globals.controlList = &scope.List();
        Start();
        g_globals.soundEffectPool = &pool;
        DojoLinks& links = GetDojoLinks();
        links = DojoLinks{};
        links.findFruitIndex = Brimsel::Delegate1<int, const char*>(&AnyFruit);
        links.returnToTitle = CountInto(titleReturns);
        ShopScreen::s_savedScroll = 1.0f;
    }
    void TearDown() override
    {
        // The screens go while the list they remove their children from is
        // still the game's.
        scope.List().DestroyAll();
        GetDojoLinks() = DojoLinks{};
        ItemTest::TearDown();
    }

    static int AnyFruit(const char* name) { return name != nullptr ? kPineapple : -1; }

    // True once for each cue of that name played since the last ask.
    bool Played(const char* cue)
    {
        bool found = false;
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
            SoundEffectSlot& slot = pool.Slot(i);
            if (slot.free == 0 && slot.name == HashNameLower(cue)) {
                found = true;
                StopSoundCue(cue, slot.channel.get(), &pool);
            }
        }
        return found;
    }

    // Frames until the condition holds; false after limit frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 400)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            world.Slice();
            scope.Frame();
        }
        return done();
    }

    template <class Screen>
    Screen* Find()
    {
        Screen* found = nullptr;
        scope.List().ForEach([&found](HUDControl* control) {
            if (auto* screen = dynamic_cast<Screen*>(control))
                found = screen;
        });
        return found;
    }

    static void Cut(MenuButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->m_fruit, nullptr);
        static_cast<StandInEntity*>(button->m_fruit)->Cut();
    }

    // The dojo in, then the shop opened from its pineapple and slid in.
    ShopScreen* OpenShop()
    {
        auto* dojo = new DojoScreen;
        dojo->Init();
        scope.List().Add(dojo);
        EXPECT_TRUE(RunUntil([dojo] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
        Cut(dojo->m_shopButton);
        EXPECT_TRUE(RunUntil([this] { return Find<ShopScreen>() != nullptr; }));
        ShopScreen* shop = Find<ShopScreen>();
        EXPECT_TRUE(shop != nullptr && RunUntil([shop] { return shop->m_state == ShopScreen::SHOP_READY; }));
        return shop;
    }

    ShopListItem* Row(ShopScreen& shop, const char* name)
    {
        for (ScrollingMenuItem* item : shop.m_list->m_items) {
            auto* row = static_cast<ShopListItem*>(item);
            if (row->m_item->m_name == name)
                return row;
        }
        ADD_FAILURE() << name;
        return nullptr;
    }

    // Scrolls the list to the row and lets it come to rest there.
    bool ScrollTo(ShopScreen& shop, const char* name)
    {
        ShopListItem* row = Row(shop, name);
        float above = 0.0f;
        for (ScrollingMenuItem* item : shop.m_list->m_items) {
            if (item == row)
                break;
            above += item->GetHeight();
        }
        shop.m_list->m_scroll.y = -above;
        return RunUntil([&shop, row] { return shop.m_selectedRow == row && shop.m_list->m_settled; });
    }

    SoundEffectPool pool;
    int titleReturns = 0;
    // The world outlives the list, whose buttons hold its entities.
    StandInWorld world;
    ListScope scope;
    TouchDriver touches;
};
