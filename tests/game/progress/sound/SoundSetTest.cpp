/*
 * Plays sets of named cues and a fading loop into a private pool, then reads the pool's slots back
 * to see what was heard. The fixture installs that pool in the game globals before each test. Set
 * builds a sound set from a line of XML and remembers its cue names, and Played uses those names
 * to turn the hashes in the slots back into text. Reading also frees the slots, so successive
 * calls report separate stretches of play.
 */
#include "game/progress/sound/SoundSet.h"
#include "game/progress/sound/LoopingSound.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/shared/GameGlobals.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// Cues land in the pool's slots by name even without an audio engine, so
// the slots record what was played. The pool is never updated here, so a
// slot stays taken until the test frees it.
class BladeSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clear comes before the pool is installed, so that it cannot undo the assignment.
        ClearGameGlobals();
        g_globals.soundEffectPool = &pool;
        GlobalRandom.Seed(12345);
    }
    void TearDown() override { ClearGameGlobals(); }

    // The names of the cues played since the last call, in order of play.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
            SoundEffectSlot& slot = pool.Slot(i);
            if (slot.free != 0)
                continue;
            // A slot holds only a hash, so a cue shows up here only if its name was registered. A
            // name registered twice would be reported twice for one play, so each test keeps its
            // cue names distinct.
            for (const std::string& cue : m_cueNames) {
                if (HashNameLower(cue.c_str()) == slot.name)
                    names.push_back(cue);
            }
            // Stopping the cue frees its slot, which keeps it out of the next call's result.
            StopSoundCue(CueOf(slot.name), slot.channel.get(), &pool);
        }
        return names;
    }

    // The attributes and cue names are pasted into the XML unescaped, so they must already be
    // valid there. The document dies on return, so the set must not need its elements after Load.
    SoundSet Set(const std::string& attributes, const std::vector<std::string>& cues)
    {
        std::string xml = "<swipeSounds " + attributes + ">";
        for (const std::string& cue : cues)
            xml += "<sound>" + cue + "</sound>";
        xml += "</swipeSounds>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        m_cueNames.insert(m_cueNames.end(), cues.begin(), cues.end());
        SoundSet set;
        set.Load(document.RootElement());
        return set;
    }

    // The pointer belongs to a string in m_cueNames and lasts only until that vector changes. An
    // unregistered hash gives an empty name.
    const char* CueOf(std::uint32_t hash) const
    {
        for (const std::string& cue : m_cueNames) {
            if (HashNameLower(cue.c_str()) == hash)
                return cue.c_str();
        }
        return "";
    }

    SoundEffectPool pool;
    std::vector<std::string> m_cueNames;
};

TEST_F(BladeSoundTest, SequentialSetsPlayInTurnWhateverTheRandomGenerator)
{
    SoundSet set = Set("play_sequentialy=\"true\"", {"a", "b", "c"});
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        // A different seed before each pick would disturb the order if the set drew random
        // numbers.
        GlobalRandom.Seed(static_cast<std::uint32_t>(i * 77));
        order.push_back(set.NextIndex());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    set.ResetPlayback();  // what an equip does
    // Five picks over three cues leave the counter at 5, and 5 mod 3 is 2.
    EXPECT_EQ(set.NextIndex(), 2) << "the counter survives equips";
}

TEST_F(BladeSoundTest, RandomSetsRedrawOnceWhenTheyHitTheLastPick)
{
    SoundSet set = Set("previous_sounds_to_avoid=\"5\"", {"a", "b"});
    EXPECT_EQ(set.AvoidCount(), 1) << "lowered to one less than the cues";

    // Replays the generator to know what each draw gives.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        GlobalRandom.Seed(seed);
        const int first = set.NextIndex();
        // Copying the generator after the first pick lets the test see the coming draws without
        // using them up. If first is 0, draws of 0 then 1 give 1, while 0 then 0 give 0 again.
        GameRandom replay = GlobalRandom;
        const int draw = static_cast<int>(replay.NextInt(2));
        const int redraw = static_cast<int>(replay.NextInt(2));
        EXPECT_EQ(set.NextIndex(), draw == first ? redraw : draw)
            << "a repeat of the last pick is drawn once more, and that draw stands";
    }
}

TEST_F(BladeSoundTest, QueuedRequestsPlayOneIntervalApart)
{
    SoundSet set = Set("play_sequentialy=\"true\" time_per_sound=\"0.1\"", {"a", "b", "c"});
    // All three requests arrive with no time between them, so only the first sounds at once and
    // the others wait.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(set.Play(-1, 1.0f)) << "a queued request still stands in for the default sound";
    EXPECT_EQ(Played(), (std::vector<std::string>{"a"}));

    std::vector<std::pair<int, std::string>> heard;
    for (int frame = 1; frame <= 30; ++frame) {
        set.UpdateRepeat(0.01f);
        for (const std::string& name : Played())
            heard.emplace_back(frame, name);
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, "b");
    EXPECT_EQ(heard[1].second, "c");
    // An interval of 0.1 s is ten frames of 0.01 s. The tolerance of one frame absorbs the
    // rounding of the summed steps.
    EXPECT_NEAR(heard[0].first, 10, 1);
    EXPECT_NEAR(heard[1].first, 20, 1);
}

TEST_F(BladeSoundTest, WhatPlayReportsAndWhichCueAnIndexPlays)
{
    SoundSet empty = Set("", {});
    EXPECT_FALSE(empty.Play(-1, 1.0f)) << "no cues: the caller's own sound plays";

    SoundSet onTop = Set("play_ontop=\"true\"", {"x"});
    // The cue plays, yet the answer is false, so the caller's own sound is heard along with it.
    EXPECT_FALSE(onTop.Play(-1, 1.0f));
    EXPECT_EQ(Played(), (std::vector<std::string>{"x"}));

    SoundSet combos = Set("vol=\"0.5\"", {"c0", "c1"});
    // An index of -1 leaves the choice to the set, while 7 is brought down to 1, the last of two
    // cues.
    EXPECT_TRUE(combos.Play(7, 1.0f));
    EXPECT_EQ(Played(), (std::vector<std::string>{"c1"})) << "an index past the end plays the last cue";
    EXPECT_FLOAT_EQ(combos.CueVolume(0), 0.5f);
}

TEST_F(BladeSoundTest, TheLoopFadesInAndStopsOnceSilent)
{
    TiXmlElement element("swipeSounds");
    element.SetAttribute("loop", "hum");
    // The loop is not built through Set, so its cue must be registered by hand for Played to
    // recognise it.
    m_cueNames.push_back("hum");
    LoopingSound loop;
    loop.Load(element);
    loop.SetTarget(1.0f);
    for (int i = 0; i < 4; ++i) {
        loop.Update(0.1f);
        ASSERT_NE(loop.Channel(), nullptr);
    }
    EXPECT_FLOAT_EQ(loop.CurrentVolume(), 1.0f) << "full volume after 0.4 s";
    EXPECT_EQ(Played(), (std::vector<std::string>{"hum"})) << "started once, not every frame";

    // A step of zero restarts the cue without moving the fade, so the volume is still full when
    // the fade-out begins.
    loop.Update(0.0f);  // the slot was freed above: the loop starts again
    ASSERT_NE(loop.Channel(), nullptr);
    loop.SetTarget(0.0f);
    loop.Update(0.2f);
    EXPECT_NE(loop.Channel(), nullptr);
    loop.Update(0.2f);
    EXPECT_EQ(loop.Channel(), nullptr);
    EXPECT_TRUE(Played().empty()) << "the cue was stopped";

    LoopingSound silent;
    silent.SetTarget(1.0f);
    silent.Update(1.0f);
    EXPECT_EQ(silent.Channel(), nullptr) << "a loop without a cue never plays";
}

}  // namespace
