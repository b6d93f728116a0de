#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Vector.h"

#include <array>
#include <string>

// The prebuilt "%i HIT" text of the super fruit display: the words and the
// three stops of its colour gradient (top 0.55, middle 0.5, bottom 0), drawn
// with the main font.
class HitCountText {
public:
    // The gradient runs from warm yellows at no hits to reds at 20 hits or
    // more.
    explicit HitCountText(int hits);

    const std::string& GetText() const { return m_text; }
    // Stop 0 is the top of the letters, 2 the bottom.
    Colour GetStop(int index) const { return m_stops[static_cast<std::size_t>(index)]; }
    // Centred at position; height is one line's height in logical units.
    void Draw(const Vector3& position, float height, float degrees, Colour tint) const;

private:
    std::string m_text;
    std::array<Colour, 3> m_stops;
};
