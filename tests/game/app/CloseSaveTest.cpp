// Ending the program in the middle of a round: the window closed, the quit
// message, or SIGINT or SIGTERM, each as the system manager's pump sees it.
// The shut-down saves the round and the next start brings it back paused.
#include "tests/game/app/WholeGameSession.h"

#include "engine/app/SystemManager.h"
#include "engine/core/NameHash.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/blade/BladeStyle.h"
#include "game/progress/items/ItemKind.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/ui/buttons/MenuButton.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The first two endings reach the program as events in the injected pump, the last two as signals
// raised in the test process itself.
enum class Ending { WindowClosed, QuitMessage, Interrupt, Terminate };

// One parameter of the suite; the name serves both as the printed value and as the suffix of the
// test's name.
struct EndingCase {
    const char* name;
    Ending ending;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// The pump the program would have; the test puts the ending into it.
class CloseSaveTest : public ::testing::TestWithParam<EndingCase> {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty once SetEventPump
    // has been given the pump.
    CloseSaveTest()
    {
        auto pump = std::make_unique<Platform::NullEventPump>();
        m_pump = pump.get();
        Platform::SetEventPump(std::move(pump));
        Platform::SetMessageBoxPolicy(Platform::MessageBoxAnswer::Yes);
    }
    ~CloseSaveTest() override { Platform::SetEventPump(nullptr); }

    // An injected event waits in the pump until the next Pump call. A raised signal is delivered
    // before raise returns, so a handler must already be installed by then: the default action of
    // SIGINT and SIGTERM would end the whole test process. End is therefore called only after the
    // session has started.
    void End(Ending ending)
    {
        Platform::Event event;
        switch (ending) {
        case Ending::WindowClosed:
            event.type = Platform::EventType::CloseRequested;
            m_pump->Inject(event);
            break;
        case Ending::QuitMessage:
            event.type = Platform::EventType::Quit;
            m_pump->Inject(event);
            break;
        case Ending::Interrupt: std::raise(SIGINT); break;
        case Ending::Terminate: std::raise(SIGTERM); break;
        }
    }

    // Not owned: the pump was handed over in the constructor, so this must not be used once the
    // destructor has replaced it.
    Platform::NullEventPump* m_pump = nullptr;
};

// Finds a button by its place on the screen, within 0.01 units on each axis. Controls that are not
// MenuButtons are skipped by the cast, the first match is kept while the rest of the list is still
// visited, and the result is null if nothing matches, so callers must check it.
MenuButton* ListedButtonAt(float x, float y)
{
    MenuButton* found = nullptr;
    g_globals.controlList->ForEach([&found, x, y](HUDControl* control) {
        auto* button = dynamic_cast<MenuButton*>(control);
        if (!found && button && std::fabs(button->m_position.x - x) < 0.01f &&
            std::fabs(button->m_position.y - y) < 0.01f)
            found = button;
    });
    return found;
}

// From the title through the mode choice into a CLASSIC round, played until
// the first fruit fell uncut.
void PlayIntoAClassicRound(WholeGameSession& session)
{
    // A failed ASSERT in this helper returns only from the helper; the calling test has to look at
    // HasFatalFailure before it goes on.
    ASSERT_TRUE(session.RunUntil(
        600, [] { return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown; }));
    session.SwipeAcross(g_globals.mainScreen->m_newGameButton->m_position);
    ASSERT_TRUE(session.RunUntil(300, [] {
        const GameModeScreen* modes = GameDriver::FindListed<GameModeScreen>();
        return modes != nullptr && modes->m_state == GameModeScreen::MODE_SHOWN;
    }));
    MenuButton* watermelon = ListedButtonAt(-70.0f, 71.0f);
    ASSERT_NE(watermelon, nullptr);
    session.SwipeAcross(watermelon->m_position);
    ASSERT_TRUE(session.RunUntil(600, [] { return g_globals.mainScreen->m_state == MainScreen::kInPlay; }));
    ASSERT_EQ(g_globals.gameMode, GameMode::CLASSIC);
    // The limit is 3600 frames, a minute of play at 60 frames a second. The run stops on the first
    // frame with a miss, which leaves a count above zero to look for after the restart.
    ASSERT_TRUE(session.RunUntil(60 * 60, [] { return g_globals.misses > 0; }));
    ASSERT_FALSE(g_globals.menuMode);
    ASSERT_LT(g_globals.misses, 3);
}

// Plays a round, changes a setting and the coin total, ends the program by the given route, then
// starts again over the same save folder and compares. The values to compare are copied to locals
// first, since g_globals is filled anew by the second start.
TEST_P(CloseSaveTest, EndingMidRoundSavesItAndTheNextStartResumesIt)
{
    WholeGameSession session;
    session.Start();
    ASSERT_FALSE(HasFatalFailure());
    PlayIntoAClassicRound(session);
    ASSERT_FALSE(HasFatalFailure());
    const int misses = g_globals.misses;
    const int score = g_globals.score;
    // Flipping the setting, rather than writing a fixed value, makes sure the saved value differs
    // from the one the first start gave, so a restart that ignored the file would fail.
    g_globals.systemSettings->m_widescreen = !g_globals.systemSettings->m_widescreen;
    const bool widescreen = g_globals.systemSettings->m_widescreen;
    g_globals.coinsTotal += 7;
    const int coins = g_globals.coinsTotal;

    End(GetParam().ending);
    // The ending only takes effect when the pump is polled; false from Pump is what tells the main
    // loop to leave, and Stop then does the shut-down that saves.
    float dt = 0.0f;
    EXPECT_FALSE(g_systemManager.Pump(&dt)) << "the main loop ends";
    session.Stop();

    const std::filesystem::path folder = session.SaveFolder();
    // The sizes are checked as well as the names, since a file that was created but never filled
    // would pass a test for existence alone.
    for (const char* name : {"VaradoZuziRO.xml", ItemManager::kSaveFile, SystemSettings::kFileName}) {
        const std::filesystem::path file = folder / name;
        EXPECT_TRUE(std::filesystem::is_regular_file(file) && std::filesystem::file_size(file) > 0) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "no half-written file stays behind: " << entry.path();

    session.Start();
    session.Frame();
    EXPECT_EQ(g_globals.gameMode, GameMode::CLASSIC);
    EXPECT_EQ(g_globals.misses, misses);
    EXPECT_EQ(g_globals.score, score);
    EXPECT_FALSE(g_globals.menuMode) << "the round is back, not the title";
    EXPECT_TRUE(g_globals.paused) << "and waits paused for the player";
    // This one is an ASSERT because the next line follows the pointer.
    ASSERT_NE(g_globals.mainScreen, nullptr);
    EXPECT_EQ(g_globals.mainScreen->m_state, MainScreen::kInPlay);
    EXPECT_EQ(g_globals.systemSettings->m_widescreen, widescreen);
    EXPECT_EQ(g_globals.coinsTotal, coins);
}

// The last argument turns each case's name into the test's suffix, such as WindowClosed.
// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a new
// case must keep to that.
INSTANTIATE_TEST_SUITE_P(Close, CloseSaveTest,
                         ::testing::Values(EndingCase{"WindowClosed", Ending::WindowClosed},
                                           EndingCase{"QuitMessage", Ending::QuitMessage},
                                           EndingCase{"Interrupt", Ending::Interrupt},
                                           EndingCase{"Terminate", Ending::Terminate}),
                         [](const ::testing::TestParamInfo<EndingCase>& param) { return param.param.name; });

}  // namespace

namespace {

// The start-up equips the saved blade; nothing later in the set-up may put
// the plain look back.
TEST(Restart, TheEquippedBladeKeepsItsLook)
{
    WholeGameSession session;
    session.Start();
    ItemManager& items = ItemManager::GetInstance();
    const std::uint32_t ember = HashNameLower("blade_ember");
    ASSERT_TRUE(items.UnlockItem(ember));
    items.Equip(items.FindItem(ember), kBladeKind);
    // Confirms that equipping changed the style at all; without this the check after the restart
    // would prove little.
    ASSERT_EQ(GetBladeStyle().mode, BladeColourMode::LERP);
    session.Frames(2);
    session.Stop();

    // The style outlives the session, so it is put back to the plain look here. Otherwise the
    // ember look left from the first run could satisfy the checks without the second start having
    // equipped anything.
    ResetBladeStyle();
    session.Start();
    ASSERT_NE(items.GetEquipped(kBladeKind), nullptr);
    EXPECT_EQ(items.GetEquipped(kBladeKind)->m_name, "blade_ember");
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::LERP);
    EXPECT_EQ(GetBladeStyle().keyCount, 3);
    EXPECT_NE(GetBladeStyle().contactParticles, 0u);
}

}  // namespace
