/*
 * Runs the asset tool's sound builder and plays the resulting banks through the sound manager,
 * checking by name that the game's cues exist and end or loop as they should. The builder writes
 * into the fixture's temporary folder in place of WriteBanks, and Init then opens the files by its
 * usual paths. After that the clock is advanced by hand, and a cue's state alone tells an effect
 * from a loop.
 */
#include "tests/engine/sound/SoundTestBanks.h"
#include "tools/zestrel-assets/SoundBuilder.h"

namespace {

using Platform::kCueStatePlaying;
using namespace SoundTestBanks;

using StandInBanks = InstallFolder;

// The banks the asset tool writes load as the game loads them, and hold the
// cues the game plays by name, the looping ones looping.
TEST_F(StandInBanks, HoldTheCuesTheGamePlays)
{
    std::string error;
    // "." is the temporary folder that SetUp made current, so the manager's relative paths lead to
    // what is written here.
    ASSERT_TRUE(BuildSoundBanks(".", error)) << error;
    ASSERT_TRUE(Manager().Init());
    const Brimsel::SoundBankRecord& record = **Manager().Banks().begin();
    ASSERT_NE(record.inMemoryWaveBank, nullptr);
    ASSERT_NE(record.streamingWaveBank, nullptr);
    ASSERT_NE(record.soundBank, nullptr);
    // Needed for the loops below: no Update runs after this, so a music cue must be able to start
    // within PlayCue itself.
    Frames(2);  // the streaming bank is prepared

    // Names are matched with their case, so "combo-blitz-6" and "Combo-Blitz-Backing" have to be
    // spelled just as the banks hold them.
    const char* const kEffects[] = {"Clean-Slice-1",
                                    "Clean-Slice-2",
                                    "Clean-Slice-3",
                                    "Splatter-Medium-1",
                                    "Splatter-Medium-2",
                                    "Splatter-Small-1",
                                    "Splatter-Small-2",
                                    "Pulp-drip-1",
                                    "Pulp-drip-2",
                                    "extra-life",
                                    "Sword-swipe-1",
                                    "Sword-swipe-7",
                                    "Visceral-impact-1",
                                    "Visceral-impact-3",
                                    "Bomb-explode",
                                    "menu-bomb",
                                    "Throw-fruit",
                                    "Throw-bomb",
                                    "Game-start",
                                    "Time-tick",
                                    "Time-tock",
                                    "Critical",
                                    "Combo-3",
                                    "combo-blitz-6",
                                    "Combo-Blitz-Backing-Light",
                                    "Combo-Blitz-Backing",
                                    "Bonus-Banana-Freeze",
                                    "Bonus-Banana-Frenzy",
                                    "Bonus-Banana-X2",
                                    "Power-overtime",
                                    "Power-bank"};
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        // A fresh channel for each name, so a missing cue cannot be hidden by the one before it.
        Brimsel::BrimselSoundPC channel;
        Manager().PlayCue(&channel, name);
        EXPECT_EQ(State(&channel), kCueStatePlaying);
        // Sets the limit on length: an effect of 5 s or more would still be playing and fail. The
        // state follows the clock without an Update.
        clock->Advance(5.0);
        EXPECT_NE(State(&channel), kCueStatePlaying) << "an effect ends by itself";
    }

    const char* const kLoops[] = {"Bomb-Fuse", "Music-menu", "background", "Power-freeze-loop"};
    for (const char* name : kLoops) {
        SCOPED_TRACE(name);
        Brimsel::BrimselSoundPC channel;
        Manager().PlayCue(&channel, name);
        // One minute is far beyond the 5 s allowed to an effect, so a cue that is still playing
        // must be repeating.
        clock->Advance(60.0);
        EXPECT_EQ(State(&channel), kCueStatePlaying);
    }
}

}  // namespace
