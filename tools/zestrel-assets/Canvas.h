#pragma once

#include "engine/resources/ProceduralImage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture painted with soft-edged shapes: each shape is a signed distance
// in pixels (negative inside), blended over what is there.
class Canvas {
public:
    using Distance = std::function<float(float x, float y)>;

    Canvas(std::uint32_t width, std::uint32_t height);

    // colour is 0xAARRGGBB; the edge is softened over about a pixel.
    void Fill(const Distance& shape, std::uint32_t colour);
    // The same with the colour chosen per pixel.
    void Fill(const Distance& shape, const std::function<std::uint32_t(float x, float y)>& colour);
    // Text of the face at pixelSize centred on (x, y), with an outline of
    // the given width when outlineColour has alpha; false when the face or
    // a glyph cannot be had.
    bool Text(const std::string& utf8, float x, float y, int pixelSize, std::uint32_t colour,
              std::uint32_t outlineColour = 0, int outline = 0);

    Brimsel::ProceduralImage Image() const;
    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }

private:
    void Blend(std::size_t at, std::uint32_t colour, float coverage);

    std::uint32_t m_width;
    std::uint32_t m_height;
    std::vector<float> m_rgba;  // straight alpha, 0..1
};

// Distances of the shapes the pictures are made of.
Canvas::Distance Circle(float cx, float cy, float radius);
Canvas::Distance Ring(float cx, float cy, float radius, float halfThickness);
Canvas::Distance RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius);
// A stroke of the given radius around the segment from a to b.
Canvas::Distance Capsule(float ax, float ay, float bx, float by, float radius);
// A convex polygon given counter-clockwise or clockwise, as x, y pairs.
Canvas::Distance Polygon(std::vector<float> points);

// 0xAARRGGBB between two colours.
std::uint32_t MixColour(std::uint32_t a, std::uint32_t b, float t);
