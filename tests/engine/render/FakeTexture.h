#pragma once

#include "engine/render/Texture.h"

// Stands in for an engine texture where only its identity matters.
class FakeTexture final : public Brimsel::Texture {
public:
    FakeTexture() = default;
    void Bind() override {}
    void Unbind() override {}
};
