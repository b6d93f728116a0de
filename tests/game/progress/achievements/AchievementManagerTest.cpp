#include "game/progress/achievements/AchievementManager.h"

#include "engine/core/NameHash.h"
#include "game/progress/achievements/UnlockBannerMaker.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the achievement checks on small lists that each test writes as plain XML into a
// mounted temporary folder. LoadList has the shared AchievementManager read the list, then AddStat
// or a direct Check call plays the part of a game event. An unlock enters the save record's queue,
// which RunQueue advances until banners reach RecordingBanners. The list has to be loaded before
// events are fed, and many results depend on g_globals.gameMode, which tests switch as they go.
// Manager and globals outlive a test, so TearDown detaches them from the fixture's own objects.
std::uint32_t H(const char* name) { return HashNameLower(name); }

// What one ShowBanner call was given. The title is copied, so it stays readable whatever happens
// to the caller's buffer.
struct Banner {
    std::string title;
    std::int32_t score;
    std::int32_t style;
};

// Stands in for the real banner drawing: it counts texture loads and keeps banners in the order
// shown, ignoring the texture and the control list.
class RecordingBanners : public UnlockBannerMaker {
public:
    void LoadBannerTextures() override { ++loads; }
    void UnloadBannerTextures() override {}
    void ShowBanner(const char* title, std::int32_t score, const Brimsel::SmartPtr<Brimsel::Texture>&,
                    std::int32_t style, ControlList*) override
    {
        shown.push_back(Banner{title, score, style});
    }
    int loads = 0;
    std::vector<Banner> shown;
};

// The manager with a list of the test's own, over a live save record.
class AchievementManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing comes first, as it would otherwise wipe the save pointer and the mode set
        // below. CLASSIC is the starting mode for tests that do not choose one.
        ClearGameGlobals();
        g_globals.saveData = &save;
        g_globals.gameMode = GameModes::CLASSIC;
        manager.SetBannerMaker(&banners);
    }
    void TearDown() override
    {
        // The manager is a single shared instance, while banners and save die with the fixture, so
        // the pointers to both are dropped here.
        manager.Clear();
        manager.SetBannerMaker(nullptr);
        ClearGameGlobals();
    }

    void LoadList(const std::string& achievements)
    {
        // The root element is added here, so tests pass just the entries. Text that is not well
        // formed goes through unchanged, which the missing-list test relies on.
        WriteBytes(folder / AchievementManager::kFileName,
                   "<achievementManagerFile>" + achievements + "</achievementManagerFile>");
        manager.Load();
    }
    void AddStat(const char* name, std::int32_t delta) { save.AddStat(name, H(name), delta, true, true); }
    // True while the unlock waits in the queue. It is false both for an id that was never earned
    // and for one that has already left the queue with state 1.
    bool Queued(const char* id) const { return save.GetUnlockState(H(id)) == 2; }
    // Runs the unlock queue in steps of dt for the given time.
    void RunQueue(float seconds, float dt = 0.01f)
    {
        // The time is summed in floats, so 0.02 seconds at the default step gives two updates,
        // while a long run may end a step early or late. Checks after long runs leave some slack
        // for that.
        for (float t = 0.0f; t < seconds; t += dt)
            save.UpdateUnlockQueue(dt, nullptr);
    }

    AchievementManager& manager = *AchievementManager::GetInstance();
    SaveData save;
    RecordingBanners banners;
    // The lists are written as plain text, so scrambling must be off while the manager reads them.
    ScopedXmlScrambling unscrambled{false};
    // Must stay above mounted, which takes its path; on destruction the mount then goes before the
    // folder does.
    TempFolder folder;
    MountedFolder mounted{folder.Path()};
};

}  // namespace

TEST_F(AchievementManagerTest, TheListGivesEveryFieldAndItsDescriptionKey)
{
    LoadList(R"(<achievement id="01_first" name="ACHIEVEMENT_01" score="5" total="3" secret="1" isGameOver="1"
                   type="SPECIFIC" specific_type="games" mode="ZEN"/>
                <achievement id="plain" idhd="02_hd" name="short" type="NO_SUCH_TYPE"/>
                <achievement id="blade_ember" name="LITE_ACHIEVEMENT_42" type="combo" total="6"/>)");
    EXPECT_EQ(banners.loads, 1);
    // The ids keep the order of the file. The second entry has both id and idhd, and idhd wins: it
    // is found as "02_hd", and "plain" is unknown to the manager.
    ASSERT_EQ(manager.GetIds(), (std::vector<std::uint32_t>{H("01_first"), H("02_hd"), H("blade_ember")}));
    const Achievement* first = manager.Find(H("01_first"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_title, "STRING NOT FOUND");  // no tables loaded
    // A name of the form "ACHIEVEMENT_01" leads to a description key, so the pointer is set even
    // though no table holds the text. The name "short" below gives no key, and its description
    // stays null.
    EXPECT_NE(first->m_description, nullptr);
    EXPECT_EQ(first->m_score, 5);
    EXPECT_EQ(first->m_total, 3);
    EXPECT_EQ(first->m_secret, 1);
    EXPECT_TRUE(first->m_isGameOver);
    EXPECT_EQ(first->m_type, static_cast<std::int32_t>(AchievementType::SPECIFIC));
    // The mask has one bit for each mode. An entry without a mode gets -1, all bits set, and so
    // fits whichever mode is played.
    EXPECT_EQ(first->m_modeMask, 1 << GameModes::ZEN);
    EXPECT_TRUE(first->IsListed());

    const Achievement* plain = manager.Find(H("02_hd"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_description, nullptr);
    // An unknown type name does not drop the entry; it stays in the list with type -1.
    EXPECT_EQ(plain->m_type, -1);
    const Achievement* item = manager.Find(H("blade_ember"));
    // The list says "combo" in lower case, so the type name is matched without regard to case.
    EXPECT_EQ(item->m_type, static_cast<std::int32_t>(AchievementType::COMBO));
    // "01_first" counts as listed and the item "blade_ember" does not; the banner style follows
    // the same split in the next test.
    EXPECT_FALSE(item->IsListed());
    EXPECT_EQ(item->m_modeMask, -1);
    EXPECT_TRUE(manager.HasAchievement(H("blade_ember")));
    EXPECT_FALSE(manager.HasAchievement(H("plain")));
}

TEST_F(AchievementManagerTest, StatisticsUnlockAndBannersShowOneAtATime)
{
    LoadList(R"(<achievement id="01_games" name="a" score="5" total="3" type="SPECIFIC" specific_type="games"/>
                <achievement id="02_crits" name="b" score="9" total="1" type="SPECIFIC" specific_type="crits_total"/>
                <achievement id="blade_frost" name="c" total="1" type="SPECIFIC" specific_type="sessions"/>)");
    // Two games of the three needed. The single game added next brings the sum to 3, and reaching
    // the total is enough.
    AddStat("games", 2);
    EXPECT_FALSE(Queued("01_games"));
    // The same frame: the games, the critical and the item.
    AddStat("games", 1);
    AddStat("crits_total", 1);
    AddStat("sessions", 1);
    EXPECT_TRUE(Queued("01_games"));
    EXPECT_TRUE(Queued("02_crits"));
    // The first unlock enters an empty queue with 2.9 seconds, the second joins behind it with
    // 3.0. That extra 0.1 second is the pause between one entry leaving and the next banner.
    EXPECT_EQ(save.unlockQueue.at(H("01_games")).timer, 2.9f);
    EXPECT_EQ(save.unlockQueue.at(H("02_crits")).timer, 3.0f);

    // Two steps of 0.01 are enough for the first banner, while the other two unlocks wait their
    // turn.
    RunQueue(0.02f);
    ASSERT_EQ(banners.shown.size(), 1u);
    EXPECT_EQ(banners.shown[0].score, 5);
    EXPECT_EQ(banners.shown[0].style, 1);
    RunQueue(2.9f);  // the first has left the queue; the second starts
    EXPECT_EQ(save.GetUnlockState(H("01_games")), 1);
    EXPECT_EQ(banners.shown.size(), 1u);
    // The second entry began to count down at about 2.9 seconds in all, so its banner is due near
    // 3.0. The runs so far add up to 2.92, and this one takes them to 3.04.
    RunQueue(0.12f);
    ASSERT_EQ(banners.shown.size(), 2u);
    EXPECT_EQ(banners.shown[1].score, 9);
    // The first two entries end after about 5.9 seconds and a third of 3.0 would end at 8.9. With
    // this run the total is 9.04, so the third banner has been shown and the queue has emptied
    // before the last statistics are added.
    RunQueue(6.0f);
    ASSERT_EQ(banners.shown.size(), 3u);
    EXPECT_EQ(banners.shown[2].style, 2);  // an item's banner

    // Earned once: further statistics queue nothing more.
    AddStat("games", 10);
    EXPECT_TRUE(save.unlockQueue.empty());
}

TEST_F(AchievementManagerTest, AnAchievementUnlockedInAnEarlierRunIsNeverQueuedAgain)
{
    // Written straight into the save before the list is loaded, as an earlier run would have left
    // it, without passing through the queue.
    save.unlocked[H("01_games")] = UnlockRecord{"01_games", 0.0f};
    LoadList(R"(<achievement id="01_games" name="a" total="1" type="SPECIFIC" specific_type="games"/>)");
    EXPECT_FALSE(manager.IsLocked(*manager.Find(H("01_games"))));
    // The first game already reaches the total of 1 and the second goes past it, so both cases are
    // covered.
    AddStat("games", 1);
    AddStat("games", 1);
    EXPECT_TRUE(save.unlockQueue.empty());
}

TEST_F(AchievementManagerTest, ScoresAndTotalsFollowTheirModes)
{
    LoadList(R"(<achievement id="01" name="a" total="100" type="SCORE" mode="CLASSIC,ARCADE"/>
                <achievement id="02" name="a" total="150" type="SCORE_UNSULLIED" mode="CLASSIC"/>
                <achievement id="03" name="a" total="500" type="TOTAL" mode="ZEN"/>
                <achievement id="04" name="a" total="500" type="TOTAL"/>
                <achievement id="05" name="a" total="-1" type="END_SCORE"/>
                <achievement id="06" name="a" total="77" type="END_SCORE" mode="ZEN"/>)");
    g_globals.gameMode = GameModes::ZEN;
    // 200 is above the total of 100, but entry 01 names CLASSIC and ARCADE, so ZEN blocks it.
    EXPECT_FALSE(manager.CheckScore(200));
    g_globals.gameMode = GameModes::ARCADE;
    // 99 is one short and 100 passes, so a score equal to the total counts.
    EXPECT_FALSE(manager.CheckScore(99));
    EXPECT_TRUE(manager.CheckScore(100));
    // 500 is well above 150, yet entry 02 belongs to CLASSIC and the mode here is ARCADE.
    EXPECT_FALSE(manager.CheckScoreUnsullied(500));
    g_globals.gameMode = GameModes::CLASSIC;
    EXPECT_TRUE(manager.CheckScoreUnsullied(150));

    // Two totals of 500: the later one replaced the earlier; no mode test.
    EXPECT_TRUE(manager.CheckTotal(600));
    EXPECT_TRUE(Queued("04"));
    EXPECT_FALSE(Queued("03"));

    // A total of -1 stands for the old best, the second argument. The final score must equal it,
    // so 40 against 41 fails and 41 against 41 passes.
    EXPECT_FALSE(manager.CheckEndScore(40, 41));
    EXPECT_TRUE(manager.CheckEndScore(41, 41));  // ends on the old best
    // 77 is the total of entry 06, which asks for ZEN while the mode is still CLASSIC. Entry 05
    // does not help, as 77 differs from the old best of 0.
    EXPECT_FALSE(manager.CheckEndScore(77, 0));  // not in ZEN
    g_globals.gameMode = GameModes::ZEN;
    EXPECT_TRUE(manager.CheckEndScore(77, 0));
}

TEST_F(AchievementManagerTest, RunsOfOneFruitAndCombos)
{
    LoadList(R"(<achievement id="01" name="a" total="5" type="CONSECUTIVE" specific_type="banana"/>
                <achievement id="02" name="a" total="5" type="CONSECUTIVE_ANY"/>
                <achievement id="03" name="a" total="3" type="COMBO" specific_type="strawberry"/>
                <achievement id="04" name="a" total="4" type="COMBO" isGameOver="1" mode="ARCADE"/>
                <achievement id="05" name="a" total="2" type="COMBO_STAR" specific_type="FULLHOUSE"/>)");
    // The result is false although entry 01 is queued by this very call, so the queue is what
    // shows the unlock. Callers cannot read false as nothing earned.
    EXPECT_FALSE(manager.CheckConsecutive(H("banana"), 6));
    EXPECT_TRUE(Queued("01"));  // a longer run counts
    EXPECT_FALSE(Queued("02"));  // only a run of exactly 5
    manager.CheckConsecutive(H("kiwi"), 5);
    EXPECT_TRUE(Queued("02"));

    const std::uint32_t s = H("strawberry");
    const std::uint32_t k = H("kiwi");
    // Two strawberries fall short of the three entry 03 wants, and the combo of four does not earn
    // entry 04 because the mode is CLASSIC, not ARCADE.
    EXPECT_FALSE(manager.CheckCombo(4, std::vector<std::uint32_t>{s, s, k, k}));
    EXPECT_TRUE(manager.CheckCombo(3, std::vector<std::uint32_t>{s, s, s}));

    g_globals.gameMode = GameModes::ARCADE;
    // Entry 04 has isGameOver set. The same four kiwis are tried three times, and they count once
    // a time control is present and the save's timer has reached 0.
    save.timer = 5.0f;
    EXPECT_FALSE(manager.CheckCombo(4, std::vector<std::uint32_t>{k, k, k, k}));  // no clock
    g_globals.timeControl = reinterpret_cast<TimeControl*>(&save);  // only its presence is read
    EXPECT_FALSE(manager.CheckCombo(4, std::vector<std::uint32_t>{k, k, k, k}));  // time left
    save.timer = 0.0f;
    EXPECT_TRUE(manager.CheckCombo(4, std::vector<std::uint32_t>{k, k, k, k}));

    // Entry 05 wants FULLHOUSE with at least 2: a value of 1 is too low, and 3 with another kind
    // does not match.
    EXPECT_FALSE(manager.CheckComboStar(1, H("FULLHOUSE")));
    EXPECT_FALSE(manager.CheckComboStar(3, H("2_PAIR")));
    // Entry 05 is the one star achievement in the list, so success also shows that kind 20 is
    // named FULLHOUSE, apart from letter case.
    EXPECT_TRUE(manager.CheckComboStar(2, H(AchievementManager::ComboStarKind(20))));
}

TEST_F(AchievementManagerTest, OrderedSlicesRestartOnABreak)
{
    LoadList(R"(<achievement id="01" name="a" type="SPECIFIC_ORDER" specific_type="apple, banana, apple"/>)");
    // Apple and banana match, the second banana breaks the run, then apple and banana match again.
    // None of the five completes the order; the apple after the loop does.
    const char* slices[] = {"apple", "banana", "banana", "apple", "banana"};
    for (const char* fruit : slices)
        EXPECT_FALSE(manager.CheckSpecificOrder(H(fruit))) << fruit;
    EXPECT_TRUE(manager.CheckSpecificOrder(H("apple")));
    EXPECT_TRUE(Queued("01"));
}

TEST_F(AchievementManagerTest, BonusAchievementsAndTheStatisticsReview)
{
    LoadList(R"(<achievement id="01" name="a" type="BONUS_ACHIEVED" specific_type="bomb_dodger" mode="ARCADE"/>
                <achievement id="02" name="bonus_by_name" type="BONUS_ACHIEVED"/>
                <achievement id="03" name="a" total="2" type="SPECIFIC" specific_type="facts" mode="ZEN"/>)");
    // The bonus is the right one, but the mode is still CLASSIC and entry 01 asks for ARCADE.
    EXPECT_FALSE(manager.CheckBonusAchieved(H("bomb_dodger")));
    g_globals.gameMode = GameModes::ARCADE;
    EXPECT_TRUE(manager.CheckBonusAchieved(H("bomb_dodger")));
    // Entry 02 has no specific_type, so its name is what the bonus is matched against.
    EXPECT_TRUE(manager.CheckBonusAchieved(H("bonus_by_name")));

    // Outside ZEN the statistic alone does not unlock, but the review at the
    // end of a game does, whatever the mode.
    AddStat("facts", 2);
    EXPECT_FALSE(Queued("03"));
    save.CheckStatAchievements();
    EXPECT_TRUE(Queued("03"));
}

TEST_F(AchievementManagerTest, AMissingListUnlocksNothing)
{
    // The tag is never closed, so the document does not parse and the manager is left with no
    // entries. The calls below must cope with that and answer false.
    LoadList("<achievement");
    EXPECT_TRUE(manager.GetIds().empty());
    AddStat("games", 100);
    EXPECT_FALSE(manager.CheckScore(1000000));
    EXPECT_FALSE(manager.ShowBanner(H("01"), nullptr));
    EXPECT_TRUE(save.unlockQueue.empty());
}

TEST_F(AchievementManagerTest, HostileEntriesAreBoundedAndNeverUnlockWrongly)
{
    std::string manyFruit;
    // 1000 groups of 12 names, both beyond what a sequence holds. The surplus is cut off rather
    // than written past the fixed limits.
    for (int i = 0; i < 1000; ++i)
        manyFruit += "(a" + std::to_string(i) + ", b, c, d, e, f, g, h, i, j, k, l),";
    const std::string longId = "9" + std::string(1000, 'x');
    LoadList("<achievement id=\"01\" name=\"a\" type=\"SPECIFIC_ORDER\" specific_type=\"" + manyFruit + "\"/>" +
             "<achievement id=\"" + longId + "\" name=\"a\" total=\"1\" type=\"SPECIFIC\" specific_type=\"games\"/>" +
             R"(<achievement id="02" name="a" total="99999999999" type="SCORE"/>
                <achievement id="03" name="a" type="COMBO" total="-5" specific_type=""/>
                <achievement id="" name="" type=""/>)");
    const Achievement* ordered = manager.Find(H("01"));
    ASSERT_NE(ordered, nullptr);
    ASSERT_NE(ordered->m_sequence, nullptr);
    EXPECT_EQ(ordered->m_sequence->m_groupCount, AchievementSequence::kMaxGroups);
    EXPECT_EQ(ordered->m_sequence->m_groups[0].count, AchievementSequence::kMaxNames);

    AddStat("games", 5);  // an id too long to keep in the save is never queued
    EXPECT_FALSE(Queued(longId.c_str()));
    EXPECT_TRUE(save.unlockQueue.empty());
    // The total of entry 02 does not fit 32 bits. The result is left unchecked on purpose of the
    // call being made at all: it has to return even for the largest score.
    manager.CheckScore(2147483647);
    EXPECT_TRUE(manager.CheckCombo(0, {}));  // a total below 0 asks for no fruit
    EXPECT_TRUE(Queued("03"));
    // All five entries are kept, even the one with an empty id and the one with the overlong id.
    // For the latter just the unlock is refused.
    EXPECT_EQ(manager.GetIds().size(), 5u);
}
