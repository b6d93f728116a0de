/*
 * Draws the pictures of the round's score display in code and puts them into the archive as
 * textures. Each helper paints one Canvas by laying shapes over one another, so later fills cover
 * earlier ones, and Add turns the finished canvas into texture bytes. Nothing is kept from one
 * picture to the next.
 */
#include "tools/zestrel-assets/HudTextureBuilder.h"
#include "tools/zestrel-assets/StandInPalette.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/Canvas.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace StandInPalette;

// A red apple with a leaf: the fruit beside the score.
Canvas ScoreFruit()
{
    Canvas canvas(64, 64);
    canvas.Fill(Circle(32, 36, 24), kInk);
    canvas.Fill(Circle(32, 36, 21), [](float x, float y) {
        // The light is 1 at (24, 28), up and left of the middle, and falls by 1 over 40 pixels:
        // the disc's centre is 11.3 away and gets 0.72.
        const float light = std::clamp(1.0f - std::hypot(x - 24.0f, y - 28.0f) / 40.0f, 0.0f, 1.0f);
        return MixColour(0xFFB01818u, 0xFFFF6A50u, light);
    });
    canvas.Fill(Capsule(32, 14, 34, 6, 2.5f), kInk);
    canvas.Fill(Polygon({36, 10, 50, 4, 46, 14}), 0xFF3E9A2Eu);
    return canvas;
}

Canvas Lettered(const std::string& text, std::uint32_t width, std::uint32_t height, int size, std::uint32_t fill,
                std::uint32_t outline)
{
    Canvas canvas(width, height);
    canvas.Text(text, static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, size, fill, outline, 4);
    return canvas;
}

Canvas Coin()
{
    Canvas canvas(32, 32);
    canvas.Fill(Circle(16, 16, 15), 0xFF7A5A08u);
    canvas.Fill(Circle(16, 16, 12.5f), 0xFFFFD23Au);
    canvas.Fill(Circle(16, 16, 8), 0xFFE8A812u);
    canvas.Fill(Capsule(13, 20, 18, 11, 1.5f), 0xFFFFF2A0u);
    return canvas;
}

// Only the centre's colour is drawn: flat white, tinted golden by the meter.
Canvas FlatTexture()
{
    Canvas canvas(64, 64);
    // A negative distance counts as inside, so a constant -10 paints the whole canvas, corners
    // included.
    canvas.Fill([](float, float) { return -10.0f; }, 0xFFFFFFFFu);
    return canvas;
}

void Add(ArchiveWriter& archive, const std::string& name, const Canvas& canvas)
{
    archive.AddFile("fruit/textures/" + name, Tex2Of(canvas.Image()));
}

}  // namespace

void AddHudTextures(ArchiveWriter& archive)
{
    Add(archive, "hud_fruit.tex", ScoreFruit());
    Add(archive, "score.tex", Lettered("SCORE", 256, 64, 44, 0xFFFFE07Au, kInk));
    Add(archive, "new_best_score.tex", Lettered("NEW BEST!", 192, 48, 30, 0xFFFF4030u, 0xFFFFFFFFu));
    // The French badge carries "fr/" in its name, since Add only puts "fruit/textures/" in front.
    Add(archive, "fr/new_best_score.tex", Lettered("RECORD !", 192, 48, 30, 0xFFFF4030u, 0xFFFFFFFFu));
    Add(archive, "hud_coin.tex", Coin());
    Add(archive, "loading.tex", FlatTexture());
}
