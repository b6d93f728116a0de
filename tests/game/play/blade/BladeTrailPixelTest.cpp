// A touch dragged across the screen, through the real input devices, the
// game's mapping file and its handlers, draws a blade trail with the pack's
// blade texture by OpenGL on SDL's offscreen driver; juice and sparks are
// drawn beside it. One picture of it is kept in the build folder.
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/input/GameInputActions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/shared/GameGlobals.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/input/InputContext.h"
#include "platform/window/Window.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenPixelScope.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestFiles.h"

#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::PackedColour;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kPixel = 2.0f;  // pixels per logical unit and a half
constexpr PackedColour kBackground = 0xFF2E1C0Eu;

// Adds the three colour bytes and leaves out the top one, so results run from 0 to 765. The
// background gives 46 + 28 + 14 = 88, the base for the thresholds in the tests.
int Brightness(PackedColour c) { return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)); }

class BladeTrailPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opened first, because without a screen the test is skipped. TearDown still runs after a
        // skip, so what it shuts down may not have been set up.
        m_screen.emplace(kWidth, kHeight, "blade trail test");
        if (!m_screen->Opened())
            GTEST_SKIP() << m_screen->Failure();
        ASSERT_TRUE(m_pack.opened);
        ClearGameGlobals();
        // Two generators are in play, the engine's own and the C library's, and both need a fixed
        // seed for the picture to repeat.
        GlobalRandom.Seed(16);
        std::srand(16);

        // The game input on real devices, with the mapping file of data/.
        auto* data = new Brimsel::FileSystem_Direct;
        data->SetRoot(ZESTREL_DATA_DIR, true);
        FileSystemList::Mount(data, 1, 0);
        // The permission precedes the opening, and the devices are created last, when the context
        // already reports touch and knows the client size that contact positions refer to.
        Platform::SetInputContextCanOpen(true);
        Platform::InputContext* context = Platform::OpenInputContext();
        ASSERT_NE(context, nullptr);
        context->SetTouchAvailable(true);
        context->SetClientSize(kWidth, kHeight);
        m_input.CreateDevices();
        m_entities.Init();
        m_entities.SetFactory(EntityManager::Factory(&CreateEntityByType));
        RegisterGameInputActions();
        LoadSlashResources();
        m_particles.LoadDefinitions();
        g_globals.camera = &m_camera;
        g_globals.frameTime = kDt;
    }

    void TearDown() override
    {
        // The global points to a member of this fixture, so it is cleared before that member is
        // destroyed.
        g_globals.camera = nullptr;
        m_particles.Shutdown();
        UnloadSlashResources();
        ResetBladeStyle();
        m_input.Shutdown();
        Platform::CloseInputContext();
        m_entities.Shutdown();
        m_entities.SetFactory(EntityManager::Factory());
        // The array holds plain pointers to slash entities, which must not be kept once the entity
        // manager has shut down.
        GetTouchSlashes().fill(nullptr);
        // The screen closes after the particles and slash resources have been released, so that
        // its graphics device is still there while they go.
        m_screen.reset();
        // The last argument makes this overwrite an existing value. The environment belongs to the
        // process, so tests that run later in it see null as well.
        setenv("ZESTREL_VIDEO", "null", 1);
    }

    // One frame as the game state runs it: input, entities, particles,
    // camera; then the world drawn with blended, unlit vertex colours.
    void Frame()
    {
        // Points already held grow older before the new input is polled, and the entities update
        // after that, so a slash sees this frame's contact in the same frame.
        AgeTouchPoints();
        m_input.PollDevices(kDt);
        m_entities.Update(kDt);
        m_particles.UpdateEmitters(kDt, false);
        m_camera.Update(kDt);
        UpdateSlashShared(kDt);

        BeginBlendedScene(m_screen->Device(), kBackground);
        m_camera.Apply(CameraView::Camera);
        // Drawing is blended, so order shows: trails of lifted blades lie beneath the live ones,
        // and the three particle passes come on top of both.
        DrawFadingTrails();
        for (SlashEntity* slash : GetTouchSlashes())
            slash->RenderTrail();
        for (int pass = -1; pass <= 1; ++pass)
            m_particles.Render(kDt, false, pass);
        m_screen->Device().EndScene();
    }

    std::vector<PackedColour> Pixels() { return m_screen->Pixels(); }
    static PackedColour At(const std::vector<PackedColour>& pixels, int x, int y)
    {
        return PixelAt(pixels, kWidth, x, y);
    }

    ScopedValue<GameGlobals> m_globals{g_globals};
    static constexpr float kDt = 1.0f / 60.0f;
    // Declared before m_pack and so in force when the pack is mounted; members are built in the
    // order they are declared.
    ScopedXmlScrambling m_scrambled{true};
    MountedPack m_pack;
    std::optional<OffscreenPixelScope> m_screen;
    Brimsel::InputManager& m_input = Brimsel::InputManager::GetInstance();
    EntityManager& m_entities = EntityManager::GetInstance();
    ParticleManager& m_particles = ParticleManager::GetInstance();
    FruitCamera m_camera;
};

TEST_F(BladeTrailPixelTest, ATouchDraggedAcrossTheScreenLeavesABladeTrail)
{
    Brimsel::InputDevicePCTouch* touch = Brimsel::InputDevicePCTouch::GetGlobal();
    ASSERT_NE(touch, nullptr);
    const Colour keys[2] = {Colour(0xFFFFFFFFu), Colour(0xFF80D0FFu)};
    SetBladeStyle(2, keys, BladeColourMode::LERP, 1.0f, "blade_sparks", nullptr, true, nullptr, nullptr);

    // Juice, and a bomb's fuse, where fruit and a bomb would be.
    if (ParticleEmitter* juice = m_particles.CreateEmitter(HashNameLower("watermelon")))
        juice->position = {-120, -80, 0};
    if (ParticleEmitter* juice = m_particles.CreateEmitter(HashNameLower("mango")))
        juice->position = {150, -90, 0};
    if (ParticleEmitter* smoke = m_particles.CreateEmitter(HashNameLower("bomb_smoke")))
        smoke->position = {0, -120, 0};
    Frame();

    // From the left of the screen to the right, slightly rising: 20 pixels a frame.
    const auto pathY = [](float x) { return (130.0f - 3.0f * (x / kPixel - 30.0f) / 20.0f) * kPixel; };
    // pathY takes and returns window pixels. The start at x 60 gives (130 - 0) * 2 = 260, and the
    // last step at x 580 gives (130 - 3 * 13) * 2 = 182, so y shrinks as the blade moves right.
    touch->AddContact(1, Brimsel::InputDevicePCTouch::kContactDown, 30.0f * kPixel, pathY(30.0f * kPixel));
    Frame();
    for (int step = 1; step <= 13; ++step) {
        // 20 units become 40 window pixels a step once scaled by kPixel; step 13 gives (30 + 260)
        // * 2 = 580.
        const float x = (30.0f + 20.0f * static_cast<float>(step)) * kPixel;
        touch->AddContact(1, Brimsel::InputDevicePCTouch::kContactMove, x, pathY(x));
        Frame();
    }
    const std::vector<PackedColour> pixels = Pixels();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/blade_trail.png", pixels, kWidth, kHeight));

    const SlashEntity* slash = GetTouchSlashes()[0];
    // Stops the test here if there is no trail, before the pixel checks fail for a less obvious
    // reason.
    ASSERT_GE(slash->GetVertexCount(), 8) << "the drag made a trail";
    // Bright along the newest part of the path, the background well away from it.
    const int background = Brightness(kBackground);
    int lit = 0;
    // Nine points from 400 to 560 are sampled and one may miss. A lit point must exceed 88 + 300 =
    // 388, and adding 0.5 before the cast rounds y to the nearest pixel: x 400 gives 209.
    for (int x = 400; x <= 560; x += 20) {
        if (Brightness(At(pixels, x, static_cast<int>(pathY(static_cast<float>(x)) + 0.5f))) > background + 300)
            ++lit;
    }
    EXPECT_GE(lit, 8) << "the trail shows along the drag";
    // Compared for exact equality, so even a faint blend there would fail. The path passes x 320
    // at y 221, far from this point.
    EXPECT_EQ(At(pixels, 320, 40), kBackground) << "and nowhere near the top";
    EXPECT_EQ(At(pixels, 40, 120), kBackground);
}

TEST_F(BladeTrailPixelTest, ALiftedBladeLeavesAGlowThatFades)
{
    Brimsel::InputDevicePCTouch* touch = Brimsel::InputDevicePCTouch::GetGlobal();
    ASSERT_NE(touch, nullptr);
    SetBladeShape(true, false, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    Frame();
    touch->AddContact(1, Brimsel::InputDevicePCTouch::kContactDown, 100.0f, 300.0f);
    Frame();
    // Ten steps of 40 across and 20 up lead from (100, 300) to (500, 100).
    for (int step = 1; step <= 10; ++step) {
        touch->AddContact(1, Brimsel::InputDevicePCTouch::kContactMove, 100.0f + 40.0f * static_cast<float>(step),
                          300.0f - 20.0f * static_cast<float>(step));
        Frame();
    }
    // Lifted where the last move ended, so the contact adds no further length to the stroke.
    touch->AddContact(1, Brimsel::InputDevicePCTouch::kContactUp, 500.0f, 100.0f);
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    // 20 frames, a third of a second, after the lift the live trail must be down to 2 vertices at
    // most. Light found below therefore comes from the fading glow and not from the blade itself.
    ASSERT_LE(GetTouchSlashes()[0]->GetVertexCount(), 2) << "the blade's own trail has shrunk away";
    std::vector<PackedColour> pixels = Pixels();
    EXPECT_TRUE(WritePng(ZESTREL_PICTURE_DIR "/blade_glow.png", pixels, kWidth, kHeight));
    // Near the head of the stroke (x 460, y 120) the glow still shows.
    int lit = 0;
    // Seven points on the stroke, of which five must be lit. The limit of 88 + 60 = 148 is far
    // lower than for a live blade because the glow is already fading.
    for (int x = 420; x <= 480; x += 10) {
        const int y = static_cast<int>(300.0f - (static_cast<float>(x) - 100.0f) * 0.5f);
        if (Brightness(At(pixels, x, y)) > Brightness(kBackground) + 60)
            ++lit;
    }
    EXPECT_GE(lit, 5);
    // 120 more frames at a sixtieth of a second are the two seconds named below. The same seven
    // points must then equal the background exactly, so a glow that only became faint would still
    // fail.
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    pixels = Pixels();
    for (int x = 420; x <= 480; x += 10)
        EXPECT_EQ(At(pixels, x, static_cast<int>(300.0f - (static_cast<float>(x) - 100.0f) * 0.5f)), kBackground)
            << "gone after two seconds";
}

}  // namespace
