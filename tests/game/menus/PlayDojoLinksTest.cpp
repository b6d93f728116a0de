/*
 * Runs the splat callbacks that play installs in the dojo's links against pool entries set by
 * hand.
 */
#include "game/menus/dojo/PlayDojoLinks.h"

#include "game/menus/dojo/DojoLinks.h"
#include "game/play/splats/SplatEntity.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayDojoLinksTest, SplatsMoveWithThePanelTheyLieOnAndClearAtOnce)
{
    CreateSplatPool();
    SplatEntity* pool = GetSplatPool();
    ASSERT_NE(pool, nullptr);
    pool[0].m_active = true;
    pool[0].m_position = Vector3{-100.0f, 0.0f, 0.0f};
    pool[1].m_active = true;
    pool[1].m_position = Vector3{120.0f, 0.0f, 0.0f};
    pool[2].m_position = Vector3{120.0f, 0.0f, 0.0f};  // not active: stays

    LinkDojoToPlay();
    const DojoLinks& links = GetDojoLinks();
    // Split at x = 50: the splat at -100 takes the last value, -100 - 11 = -111, and the one at
    // 120 takes the middle value, 120 + 7 = 127.
    links.shiftSplats.Invoke(50.0f, 7.0f, -11.0f);
    EXPECT_FLOAT_EQ(pool[0].m_position.x, -111.0f) << "on the list";
    EXPECT_FLOAT_EQ(pool[1].m_position.x, 127.0f) << "on the right panel";
    EXPECT_FLOAT_EQ(pool[2].m_position.x, 120.0f);

    links.clearAllSplats.Invoke();
    EXPECT_FALSE(pool[0].m_active);
    EXPECT_FALSE(pool[1].m_active);
    EXPECT_EQ(links.FindFruitIndex(""), -1);
    GetDojoLinks() = DojoLinks{};
}

}  // namespace
