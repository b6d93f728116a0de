#pragma once

#include "platform/input/InputFeed.h"

namespace Platform {

// Our stand-in for the input system the devices are made from: the feed of
// keyboard and mouse records, and whether touch contacts can arrive.
class InputContext {
public:
    InputFeed& Feed() { return m_feed; }
    bool TouchAvailable() const { return m_touchAvailable; }
    void SetTouchAvailable(bool available) { m_touchAvailable = available; }

    // The window's client area in pixels, kept up to date by the window.
    void SetClientSize(std::int32_t width, std::int32_t height)
    {
        m_clientWidth = width;
        m_clientHeight = height;
    }
    std::int32_t ClientWidth() const { return m_clientWidth; }
    std::int32_t ClientHeight() const { return m_clientHeight; }

private:
    InputFeed m_feed;
    bool m_touchAvailable = false;
    std::int32_t m_clientWidth = 0;
    std::int32_t m_clientHeight = 0;
};

// Opens the one input context (or returns the open one); null when it cannot
// be made, in which case the game runs without input devices.
InputContext* OpenInputContext();
void CloseInputContext();
// The context if open, else null.
InputContext* CurrentInputContext();
// Lets a test make the next OpenInputContext fail.
void SetInputContextCanOpen(bool canOpen);

}  // namespace Platform
