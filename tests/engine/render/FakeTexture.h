#pragma once

#include "engine/core/ReferenceCounter.h"

// Stands in for an engine texture where only its identity matters.
class FakeTexture final : public Brimsel::ReferenceCounter {
public:
    FakeTexture() = default;
};
