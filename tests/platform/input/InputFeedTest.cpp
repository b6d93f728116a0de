/*
 * Feeds key, mouse and wheel changes into an input feed and reads them back in two forms: a
 * snapshot of what is held or has moved, and a queue of records that a Take call empties. Repeats
 * and unknown buttons must leave no trace in either, and a full queue must not disturb the
 * snapshot. The remaining tests cover the translation of SDL scancodes and the one shared input
 * context, which has to be closed before a new one can be opened.
 */
#include "platform/input/InputContext.h"
#include "platform/input/ScanCodes.h"
#include "platform/system/ManualClock.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(InputFeed, KeysKeepAHeldSnapshotAndOneRecordPerChange)
{
    Platform::ScopedManualClock clock;
    Platform::InputFeed feed;
    clock->Advance(0.5);
    feed.KeyChanged(0x1E, true);
    feed.KeyChanged(0x1E, true);  // repeat
    clock->Advance(0.25);
    feed.KeyChanged(0x1E, false);
    feed.KeyChanged(0x1F, false);  // never pressed
    feed.KeyChanged(0x39, true);

    // The snapshot marks a held key with 0x80 and a released one with 0.
    std::uint8_t keys[Platform::kKeyCount];
    feed.CopyKeyState(keys);
    EXPECT_EQ(keys[0x1E], 0);
    EXPECT_EQ(keys[0x39], 0x80);

    Platform::KeyRecord records[8];
    ASSERT_EQ(feed.TakeKeyRecords(records, 8), 3u);
    EXPECT_TRUE(records[0].pressed);
    // Stamps are the clock's milliseconds: the press at 0.5 s gives 500. The repeat adds no
    // record, so the release at 0.75 s comes second with 750.
    EXPECT_EQ(records[0].stamp, 500u);
    EXPECT_FALSE(records[1].pressed);
    EXPECT_EQ(records[1].stamp, 750u);
    EXPECT_EQ(records[2].scanCode, 0x39);
    EXPECT_EQ(feed.TakeKeyRecords(records, 8), 0u);

    feed.ReleaseAll();
    feed.CopyKeyState(keys);
    EXPECT_EQ(keys[0x39], 0);
    // Releasing everything reports only the key that was still down, so a reader of the records
    // sees its release too.
    ASSERT_EQ(feed.TakeKeyRecords(records, 8), 1u);
    EXPECT_FALSE(records[0].pressed);
}

TEST(InputFeed, FullBuffersDropTheNewestRecords)
{
    Platform::InputFeed feed;
    // Makes 600 changes, more than the queue holds. The array below has room for all of them, so
    // the result is limited by the queue and not by the caller.
    for (int i = 0; i < 300; ++i) {
        feed.KeyChanged(0x10, true);
        feed.KeyChanged(0x10, false);
    }
    std::vector<Platform::KeyRecord> records(600);
    EXPECT_EQ(feed.TakeKeyRecords(records.data(), records.size()), Platform::InputFeed::kKeyBufferSize);
    EXPECT_TRUE(records[0].pressed);

    for (int i = 0; i < 600; ++i)
        feed.MouseMoved(1, 0);
    std::vector<Platform::MouseRecord> mouse(700);
    EXPECT_EQ(feed.TakeMouseRecords(mouse.data(), mouse.size()), Platform::InputFeed::kMouseBufferSize);
    EXPECT_EQ(feed.TakeMouseSnapshot().dx, 600) << "the snapshot still sums every motion";
}

TEST(InputFeed, MouseRecordsSnapshotAndCursor)
{
    Platform::InputFeed feed;
    feed.MouseMoved(3, -2);
    feed.MouseButtonChanged(0, true);
    feed.MouseButtonChanged(0, true);
    feed.MouseButtonChanged(8, true);  // no such button
    feed.WheelMoved(1);
    feed.CursorAt(40, 30);

    Platform::MouseRecord records[8];
    // The diagonal motion splits into one record per axis; the first press and the wheel add one
    // each. The repeated press, button 8 and the cursor position add none.
    ASSERT_EQ(feed.TakeMouseRecords(records, 8), 4u);
    EXPECT_EQ(records[0].kind, Platform::MouseRecordKind::MotionX);
    EXPECT_EQ(records[0].delta, 3);
    EXPECT_EQ(records[1].kind, Platform::MouseRecordKind::MotionY);
    EXPECT_EQ(records[2].kind, Platform::MouseRecordKind::Button);
    EXPECT_TRUE(records[2].pressed);
    EXPECT_EQ(records[3].kind, Platform::MouseRecordKind::Wheel);

    const Platform::MouseSnapshot first = feed.TakeMouseSnapshot();
    EXPECT_EQ(first.dx, 3);
    EXPECT_EQ(first.dy, -2);
    EXPECT_EQ(first.buttons[0], 0x80);
    // Reading the snapshot sets the motion back to zero, so each movement is reported once, while
    // button state persists.
    const Platform::MouseSnapshot second = feed.TakeMouseSnapshot();
    EXPECT_EQ(second.dx, 0);
    EXPECT_EQ(second.buttons[0], 0x80) << "buttons stay held across reads";

    std::int32_t x = 0;
    std::int32_t y = 0;
    feed.GetCursor(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST(ScanCodes, SdlScancodesMapToPcScanCodes)
{
    // Keypad Enter is Return's 0x1C with 0x80 added, which keeps the two apart in one byte. Keys
    // without a code give 0, and so does a negative number, which must not be used as a table
    // index.
    const std::pair<int, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_0, 0x0B},         {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RALT, 0xB8},      {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_F24, 0},         {SDL_SCANCODE_UNKNOWN, 0},      {-5, 0},
    };
    for (const auto& [sdl, pc] : cases)
        EXPECT_EQ(Platform::ScanCodeFromSdlScancode(sdl), pc) << sdl;
}

TEST(InputContext, OpensOnceAndCanBeMadeToFail)
{
    Platform::InputContext* first = Platform::OpenInputContext();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Platform::OpenInputContext(), first);
    EXPECT_EQ(Platform::CurrentInputContext(), first);
    Platform::CloseInputContext();
    EXPECT_EQ(Platform::CurrentInputContext(), nullptr);

    // The context was closed above, so this open has to create one and cannot just return the
    // existing one. The setting is shared and is restored for later tests.
    Platform::SetInputContextCanOpen(false);
    EXPECT_EQ(Platform::OpenInputContext(), nullptr);
    Platform::SetInputContextCanOpen(true);
}

}  // namespace
