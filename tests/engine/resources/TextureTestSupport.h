#pragma once

#include "engine/render/DisplayManager.h"
#include "engine/resources/TextureSource.h"
#include "tests/engine/render/RecordingDevice.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A source over an image decoded in memory, counting its locks.
class DecodedSource final : public Brimsel::TextureSource {
public:
    explicit DecodedSource(std::unique_ptr<Data> data) : m_data(std::move(data)) {}

    Data* Lock() override
    {
        ++locks;
        return m_data.get();
    }
    void Unlock(Data* data) override
    {
        if (data != nullptr)
            ++unlocks;
    }

    int locks = 0;
    int unlocks = 0;

private:
    std::unique_ptr<Data> m_data;
};

// A recording device in the display manager for one test.
class TextureDeviceTest : public ::testing::Test {
protected:
    explicit TextureDeviceTest(bool s3tc = true) : m_device(s3tc) {}
    RecordingDevice m_device;
    DisplayDeviceScope m_display{&m_device};
};
