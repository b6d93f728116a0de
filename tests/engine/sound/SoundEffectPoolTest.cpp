/*
 * Runs a pool of 32 sound slots against test banks and a clock that the tests move by hand. Play
 * starts a named cue in a free slot; the pool's update then adjusts volumes, frees slots whose
 * cues have ended and calls their finished delegates. RecordFinished gathers those calls in
 * g_finished, so tests can tell a cue that ended from one that was stopped. Time moves last in a
 * Frame, so an end reached there is noticed by the pool in the following one.
 */
#include "engine/sound/SoundEffectPool.h"
#include "engine/core/NameHash.h"
#include "tests/engine/sound/SoundTestBanks.h"

#include <vector>

namespace {

using Platform::kCueStatePaused;
using Platform::kCueStatePlaying;
using Platform::kCueStateStopped;
using namespace SoundTestBanks;

// Global because RecordFinished is a free function with no object to store into. SetUp empties it,
// so nothing carries over between tests.
std::vector<Brimsel::BrimselSound*> g_finished;

bool RecordFinished(Brimsel::BrimselSound* channel)
{
    g_finished.push_back(channel);
    return false;
}

class SoundEffectPoolTest : public InstallFolder {
protected:
    // Order matters: the base class prepares the install folder, the banks are written, and only
    // then can the manager load them in Init.
    void SetUp() override
    {
        InstallFolder::SetUp();
        g_finished.clear();
        WriteBanks();
        ASSERT_TRUE(Manager().Init());
    }

    Brimsel::BrimselSoundPC* Play(const char* name, float weight = 1.0f, float volume = 1.0f,
                                  SoundFinishedDelegate finished = SoundFinishedDelegate(&RecordFinished))
    {
        return PlaySoundCue(weight, volume, finished, name, &pool);
    }

    // One game frame: the pool, then the manager, then the clock.
    void Frame(double seconds = 1.0 / 60.0)
    {
        // The pool looks before time advances, so it judges cues by the state the previous frame
        // left.
        pool.Update();
        Frames(1, seconds);
    }

    SoundEffectPool pool;
};

// The expected value is volume x (1 - weight x (1 - master)). For the third case that is 0.8 x (1
// - 1 x 0.5) = 0.4.
TEST_F(SoundEffectPoolTest, EffectiveVolumeFollowsTheMasterByEachCuesWeight)
{
    struct Case {
        float weight, volume, master, expected;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.2f, 0.6f},  // 1 - 0.5 x 0.8
        {0.0f, 1.0f, 0.2f, 1.0f},  // weight 0 ignores the master
        {1.0f, 0.8f, 0.5f, 0.4f},
        {1.0f, 1.2f, 1.0f, 1.2f},  // volumes above 1.0 occur
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " volume " << c.volume << " master " << c.master);
        pool.master = c.master;
        Brimsel::BrimselSoundPC* channel = Play("Bomb-Fuse", c.weight, c.volume);
        ASSERT_NE(channel, nullptr);
        EXPECT_FLOAT_EQ(CueVolume(channel), c.expected);
        // Frees the slot, so the next case starts its cue afresh with the new master.
        StopSoundCue("Bomb-Fuse", channel, &pool);
    }
}

TEST_F(SoundEffectPoolTest, UpdateRevolumesWeightedCuesOnlyWhilePlayingOrPaused)
{
    Brimsel::BrimselSoundPC* weighted = Play("Bomb-Fuse", 1.0f, 1.0f);
    Brimsel::BrimselSoundPC* fixed = Play("Long-effect", 0.0f, 0.75f);
    pool.master = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(CueVolume(weighted), 0.5f);
    EXPECT_FLOAT_EQ(CueVolume(fixed), 0.75f) << "a weight of 0 never follows the master";

    weighted->cue->Pause(true);
    // The master changes during the pause. The cue stays at 0.5 until the first update after it
    // resumes, then catches up to 0.25.
    pool.master = 0.25f;
    Frame();
    EXPECT_EQ(State(weighted), kCueStatePaused);
    EXPECT_FALSE(pool.Slot(0).free) << "a paused cue keeps its slot";
    EXPECT_FLOAT_EQ(CueVolume(weighted), 0.5f) << "the volume variable is only set on a playing cue";
    weighted->cue->Pause(false);
    Frame();
    EXPECT_FLOAT_EQ(CueVolume(weighted), 0.25f);
}

TEST_F(SoundEffectPoolTest, ThirtyTwoSlotsAreReusedOnceTheirCuesEnd)
{
    std::vector<Brimsel::BrimselSoundPC*> channels;
    // Slots are handed out in index order, which the next loop relies on when it pairs channels
    // with slots.
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i)
        channels.push_back(Play("Clean-Slice-1"));
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
        EXPECT_EQ(channels[static_cast<std::size_t>(i)], pool.Slot(i).channel.get());
        EXPECT_EQ(pool.Slot(i).name, HashNameLower("clean-slice-1"));
    }
    EXPECT_EQ(Play("Clean-Slice-1"), nullptr) << "no effect is cut off for a 33rd";

    // The pool updates first and sees running cues, then the clock jumps past their 0.5 s. The
    // second Frame is the one that reports them.
    Frame(0.6);  // still playing when the pool looked
    Frame();  // the 0.5 s cues have ended
    ASSERT_EQ(g_finished.size(), 32u);
    EXPECT_EQ(g_finished.front(), channels.front());
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
        EXPECT_TRUE(pool.Slot(i).free);
        EXPECT_EQ(pool.Slot(i).name, 0u);
        // A freed slot drops its cue but keeps its channel object, which is why the next Play
        // returns the same pointer.
        EXPECT_EQ(pool.Slot(i).channel->cue, nullptr);
    }
    EXPECT_EQ(Play("Clean-Slice-1"), channels.front());
}

TEST_F(SoundEffectPoolTest, AnUnknownCueHoldsItsSlotUntilTheNextUpdate)
{
    // An unknown name still returns a channel, but without a cue. The next update treats it as
    // finished, so the caller's delegate is called as for a cue that played to its end.
    Brimsel::BrimselSoundPC* channel = Play("No-such-cue");
    ASSERT_EQ(channel, pool.Slot(0).channel.get());
    EXPECT_EQ(channel->cue, nullptr);
    EXPECT_FALSE(pool.Slot(0).free);
    EXPECT_EQ(Play("Clean-Slice-1"), pool.Slot(1).channel.get());
    Frame();
    EXPECT_EQ(g_finished, std::vector<Brimsel::BrimselSound*>{channel});
    EXPECT_TRUE(pool.Slot(0).free);
    EXPECT_FALSE(pool.Slot(1).free);

    EXPECT_EQ(PlaySoundCue(1.0f, 1.0f, SoundFinishedDelegate(), "No-such-cue", &pool), channel);
    Frame();  // an empty delegate is allowed
    EXPECT_TRUE(pool.Slot(0).free);
}

TEST_F(SoundEffectPoolTest, StopFindsTheSlotByNameAndChannel)
{
    Brimsel::BrimselSoundPC* first = Play("Bomb-Fuse");
    // Both slots carry the same name, so only the channel tells them apart.
    Brimsel::BrimselSoundPC* second = Play("Bomb-Fuse");
    StopSoundCue("Clean-Slice-1", first, &pool);
    EXPECT_FALSE(pool.Slot(0).free) << "another name on the channel stops nothing";

    StopSoundCue("bomb-fuse", second, &pool);  // names match without case
    EXPECT_TRUE(pool.Slot(1).free);
    EXPECT_EQ(second->cue, nullptr);
    EXPECT_EQ(State(first), kCueStatePlaying);
    StopSoundCue("Bomb-Fuse", first, &pool);
    EXPECT_TRUE(pool.Slot(0).free);
    // An update after the stops gives any delegate still attached the chance to run; none may.
    Frame();
    EXPECT_TRUE(g_finished.empty()) << "stopping is not finishing";
}

// A finished handler that chains the next cue, as the blitz meter does.
struct Chainer {
    SoundEffectPool* pool = nullptr;
    Brimsel::BrimselSoundPC* next = nullptr;
    bool OnFinished(Brimsel::BrimselSound*)
    {
        // This runs inside the pool's update, before the finished cue's slot is free, so the new
        // cue lands in slot 1. The empty delegate ends the chain after one step.
        next = PlaySoundCue(1.0f, 1.0f, SoundFinishedDelegate(), "Long-effect", pool);
        return false;
    }
};

TEST_F(SoundEffectPoolTest, AFinishedHandlerCanStartTheNextCueOnAnotherSlot)
{
    Chainer chainer{&pool};
    Play("Clean-Slice-1", 1.0f, 1.0f,
         SoundFinishedDelegate::Callee<Chainer>(&chainer, &Chainer::OnFinished).ToDelegate());
    // Moving the clock directly, ahead of Frame, lets a single update see that the 0.5 s cue has
    // ended.
    clock->Advance(0.6);
    Frame();
    EXPECT_EQ(chainer.next, pool.Slot(1).channel.get());
    EXPECT_EQ(State(chainer.next), kCueStatePlaying);
    EXPECT_TRUE(pool.Slot(0).free);
    EXPECT_EQ(pool.Slot(1).name, HashNameLower("Long-effect"));
}

TEST_F(SoundEffectPoolTest, PauseAllAndResumeAllLeaveFinishedEffectsAlone)
{
    Brimsel::BrimselSoundPC* shortCue = Play("Clean-Slice-1");
    Brimsel::BrimselSoundPC* longCue = Play("Long-effect");
    Brimsel::BrimselSoundPC* looping = Play("Bomb-Fuse");
    // No update has run since, so slot 0 is still taken although its cue has stopped.
    clock->Advance(0.6);  // the short cue has just ended

    pool.PauseAll();
    EXPECT_EQ(State(shortCue), kCueStateStopped);
    EXPECT_EQ(State(longCue), kCueStatePaused);
    EXPECT_EQ(State(looping), kCueStatePaused);
    // The flag marks just the cues that PauseAll itself paused; a stopped one must not be
    // restarted by ResumeAll.
    EXPECT_FALSE(pool.Slot(0).pausedBySuspend);
    EXPECT_TRUE(pool.Slot(1).pausedBySuspend);

    // The update frees the ended effect even while suspended. The ten seconds then pass without
    // ending the paused cue.
    Frame(10.0);  // time passes while suspended
    EXPECT_TRUE(pool.Slot(0).free);
    EXPECT_FALSE(pool.Slot(1).free);
    EXPECT_EQ(State(longCue), kCueStatePaused);

    pool.ResumeAll();
    EXPECT_EQ(State(longCue), kCueStatePlaying);
    EXPECT_EQ(State(looping), kCueStatePlaying);
    EXPECT_FALSE(pool.Slot(1).pausedBySuspend);
    EXPECT_EQ(pool.resumeDeferred, 0);

    // A cue the game paused itself is not resumed by the pool.
    looping->cue->Pause(true);
    // The flag was cleared by the first ResumeAll, so the pool has no claim on this later pause.
    pool.ResumeAll();
    EXPECT_EQ(State(looping), kCueStatePaused);
}

TEST_F(SoundEffectPoolTest, CuesOutliveTheSoundManagerSafely)
{
    Brimsel::BrimselSoundPC* channel = Play("Bomb-Fuse");
    Manager().Shutdown();
    EXPECT_EQ(State(channel), kCueStateStopped);
    // Update is called directly because Frame would also run the manager, which has been shut
    // down.
    pool.Update();
    EXPECT_TRUE(pool.Slot(0).free);
    // After shutdown, a play behaves as for an unknown name: the freed slot's channel comes back
    // with no cue.
    EXPECT_EQ(Play("Bomb-Fuse"), channel);
    EXPECT_EQ(channel->cue, nullptr);
}

}  // namespace
