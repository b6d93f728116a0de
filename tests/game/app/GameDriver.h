#pragma once

// The whole game driven as a player would, for tests and the soak program:
// the real set-up from the built pack with its saves in a given folder,
// frames at a fixed step with the generators reseeded, and fingers on a
// touch screen given in logical units. Start and Stop may run more than once
// over the same save folder, as a player quitting and starting again.
#include "engine/app/WindowProcedure.h"
#include "engine/core/GameRandom.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/render/DisplayManager.h"
#include "game/app/FrameStateDriver.h"
#include "game/app/Game.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/ui/controls/ControlList.h"
#include "platform/input/InputContext.h"
#include "platform/window/Event.h"
#include "tests/support/ScopedEnv.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

class GameDriver {
public:
    using Touch = Brimsel::InputDevicePCTouch;
    static constexpr float kStep = 1.0f / 60.0f;

    // Each frame put on the window, as the main loop does. Off for tests
    // that read back the frame they drew; a long run on a GL driver that
    // holds every frame's work until a present needs it on.
    bool presentFrames = false;

    // Saves go under saveHome; the game runs from the built pack's folder.
    GameDriver(const std::string& saveHome, const char* dataFolder)
        : m_saveHome("XDG_DATA_HOME", saveHome), m_saveRoot(saveHome), m_startFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(dataFolder);
    }
    ~GameDriver()
    {
        if (m_game)
            Stop();
        std::filesystem::current_path(m_startFolder);
    }
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // The program's start on a touch screen, then a fixed seed; false when
    // the game opened no touch screen.
    bool Start(std::uint32_t seed = 1234)
    {
        ResetFrameStateDriver();
        Platform::OpenInputContext()->SetTouchAvailable(true);
        m_game = GetGame();
        m_game->MountFileSystems(nullptr, nullptr);
        m_game->Init(0, nullptr);
        // The set-up seeds from the clock; a run should not depend on it.
        GlobalRandom.Seed(seed);
        WaveManager::GetInstance().m_random.Seed(GameRandom::kDefaultSeed);
        m_touch = Touch::GetGlobal();
        return m_touch != nullptr;
    }

    // The program's end, as the main loop ends it.
    void Stop()
    {
        m_game->Shutdown();
        DestroyGame();
        m_game = nullptr;
        m_touch = nullptr;
    }

    // One frame as the main loop runs it.
    void Frame()
    {
        Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
        m_game->Update(kStep);
        display.BeginFrame();
        m_game->Render(kStep);
        display.EndFrame();
        if (presentFrames)
            display.Present();
        ++m_frames;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Runs frames until done says so; false when the frames run out first.
    bool RunUntil(int frames, const std::function<bool()>& done)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    // A finger drawn from one logical point to another over the frames. As
    // with Tap, the lift has been seen when this returns, so that the next
    // touch is a new one to every control.
    void Swipe(const Vector3& from, const Vector3& to, int frames = 6) { Stroke({from, to}, frames); }

    // A horizontal swipe through a logical point.
    void SwipeAcross(const Vector3& at, float halfLength = 60.0f)
    {
        Swipe(Vector3{at.x - halfLength, at.y + 2.0f, 0.0f}, Vector3{at.x + halfLength, at.y - 2.0f, 0.0f});
    }

    // A finger put down and lifted at a logical point. The lift shows on the
    // touch points one poll later, when the finger sends no "down", so the
    // tap has been taken when this returns.
    void Tap(const Vector3& at)
    {
        m_touch->AddContact(kFinger, Touch::kContactDown, PixelX(at.x), PixelY(at.y));
        Frame();
        m_touch->AddContact(kFinger, Touch::kContactUp, PixelX(at.x), PixelY(at.y));
        Frame();
        Frame();
    }

    // A logical point's pixel on the display's screen rectangle.
    static float PixelX(float x)
    {
        const Brimsel::ScreenRect rect = Brimsel::DisplayManagerPC::Instance().GetScreenRect();
        const auto width = static_cast<float>(rect.right - rect.left);
        return x * width / GetVirtualScreenWidth() + width * 0.5f;
    }
    static float PixelY(float y)
    {
        const Brimsel::ScreenRect rect = Brimsel::DisplayManagerPC::Instance().GetScreenRect();
        const auto height = static_cast<float>(rect.bottom - rect.top);
        return height * 0.5f - y * height / GetVirtualScreenHeight();
    }

    // The first listed control of a type, or null.
    template <class Control>
    static Control* FindListed()
    {
        Control* found = nullptr;
        if (g_globals.controlList) {
            g_globals.controlList->ForEach([&found](HUDControl* control) {
                if (!found)
                    found = dynamic_cast<Control*>(control);
            });
        }
        return found;
    }

    // Where the game keeps its saves.
    std::filesystem::path SaveFolder() const { return m_saveRoot / "Tarnwell" / "Zestrel"; }

    Game* GetRunningGame() const { return m_game; }
    int FrameCount() const { return m_frames; }

    // The window losing and regaining the focus, as the window procedure
    // hears it from the event pump between two frames.
    void LoseFocus() { SendWindowEvent(Platform::EventType::WindowDeactivated); }
    void RegainFocus() { SendWindowEvent(Platform::EventType::WindowActivated); }

    // The process's resident memory in kB (VmRSS), or -1 where it cannot be read.
    static long ResidentKilobytes()
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                long kilobytes = -1;
                status >> kilobytes;
                return kilobytes;
            }
            status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        return -1;
    }

private:
    static constexpr std::int32_t kFinger = 1;

    void SendWindowEvent(Platform::EventType type)
    {
        Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
        // The main routine hands the display its game; the driver does it for the event.
        Brimsel::BrimselGame* const before = display.GetGame();
        display.SetGame(m_game);
        Platform::Event event;
        event.type = type;
        Brimsel::HandleWindowEvent(display, event);
        display.SetGame(before);
    }

    const ScopedEnv m_saveHome;
    const std::filesystem::path m_saveRoot;
    const std::filesystem::path m_startFolder;
    Game* m_game = nullptr;
    Touch* m_touch = nullptr;
    int m_frames = 0;

public:
    // One finger drawn through the points in turn, framesPerLeg frames from
    // each to the next, and lifted at the last, the lift seen as with Swipe.
    void Stroke(const std::vector<Vector3>& points, int framesPerLeg)
    {
        if (points.empty())
            return;
        m_touch->AddContact(kFinger, Touch::kContactDown, PixelX(points.front().x), PixelY(points.front().y));
        Frame();
        for (std::size_t leg = 1; leg < points.size(); ++leg) {
            const Vector3& from = points[leg - 1];
            const Vector3& to = points[leg];
            for (int i = 1; i <= framesPerLeg; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(framesPerLeg);
                m_touch->AddContact(kFinger, Touch::kContactMove, PixelX(from.x + (to.x - from.x) * t),
                                    PixelY(from.y + (to.y - from.y) * t));
                Frame();
            }
        }
        m_touch->AddContact(kFinger, Touch::kContactUp, PixelX(points.back().x), PixelY(points.back().y));
        Frame();
        Frame();
    }
};
