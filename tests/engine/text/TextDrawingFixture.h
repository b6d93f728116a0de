#pragma once

#include "../render/RecordingDevice.h"

#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapTextLayout.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Line height 10 px on 100 x 50 pages: capitals on page 0 and small letters
// on page 1, each 8 x 10 px at xoffset 1, advancing 10 px (one unit); the
// space advances 5 px. The pages name no file, so nothing is bound.
inline Brimsel::BitmapFont& TwoPageFont()
{
    static Brimsel::BitmapFont font = [] {
        std::string text = "common lineHeight=10 base=8 scaleW=100 scaleH=50 pages=2\r\n"
                           "chars count=60\r\n"
                           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\r\n";
        for (int id = 'A'; id <= 'z'; ++id) {
            if (id > 'Z' && id < 'a')
                continue;
            text += "char id=" + std::to_string(id) + " x=" + std::to_string(id % 10 * 10) +
                " y=20 width=8 height=10 xoffset=1 yoffset=0 xadvance=10 page=" + (id >= 'a' ? "1" : "0") + "\r\n";
        }
        Brimsel::BitmapFont made;
        EXPECT_TRUE(made.LoadFromText(text));
        return made;
    }();
    return font;
}

// A recording device in the display manager, with fresh matrix stacks.
class TextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { MatrixManager::Reset(); }
    void TearDown() override { ReleaseImmediateDrawingResources(); }

    std::vector<ImmediateVertex> Vertices(std::size_t draw) const
    {
        const std::vector<std::uint8_t>& bytes = m_device.GetDraws().at(draw).vertices;
        std::vector<ImmediateVertex> vertices(bytes.size() / sizeof(ImmediateVertex));
        std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(ImmediateVertex));
        return vertices;
    }
    const Platform::Matrix4& World() const { return m_device.GetTransform(Platform::TransformKind::World); }

    RecordingDevice m_device;
    DisplayDeviceScope m_display{&m_device};
};
