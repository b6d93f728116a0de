#pragma once

#include "engine/render/ImmediateVertex.h"

#include <array>
#include <memory>

// Copies of finished blade trails that glow and fade out over two seconds,
// kept in a ring of eight.
class FadingTrails {
public:
    static constexpr int kCount = 8;

    static FadingTrails& GetInstance();

    void Allocate();
    void Free();
    // The next trail of the ring becomes a copy of these strips (count
    // vertices and the tip), fully lit.
    void Start(const ImmediateVertex* left, const ImmediateVertex* right, int count);
    // Every trail fades by dt; its old end is clear and its head brightest.
    void FadeAll(float dt);
    void DrawAll();

    float GetAlpha(int index) const { return m_trails[static_cast<std::size_t>(index)].alpha; }
    int GetIndex() const { return m_index; }
    const ImmediateVertex* GetStrip(int index, int side) const
    {
        return m_trails[static_cast<std::size_t>(index)].strips[side & 1].get();
    }

private:
    struct Trail {
        float alpha = 0.0f;
        int count = 0;
        std::array<std::unique_ptr<ImmediateVertex[]>, 2> strips;
    };
    static void FadeTrail(Trail& trail, float dt);

    std::array<Trail, kCount> m_trails;
    int m_index = 0;
};
