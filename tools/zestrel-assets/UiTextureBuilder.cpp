#include "tools/zestrel-assets/UiTextureBuilder.h"
#include "tools/zestrel-assets/StandInPalette.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/Canvas.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <cmath>
#include <string>

namespace {

using namespace StandInPalette;

constexpr std::uint32_t kLeaf = 0xFF3E9A2Eu;

Canvas::Distance Inset(const Canvas::Distance& shape, float by)
{
    return [shape, by](float x, float y) { return shape(x, y) + by; };
}

// Slightly uneven, like a stroke of a brush: the distance wobbles with angle.
Canvas::Distance Wobbly(float cx, float cy, float radius, float wobble)
{
    return [=](float x, float y) {
        const float a = std::atan2(y - cy, x - cx);
        const float r = radius * (1.0f + wobble * (std::sin(a * 5.0f) * 0.6f + std::sin(a * 11.0f + 1.3f) * 0.4f));
        return std::hypot(x - cx, y - cy) - r;
    };
}

// The dark splash under menu fruit: a ragged ring of scratches.
Canvas Scratches()
{
    Canvas canvas(128, 128);
    canvas.Fill(Wobbly(64, 64, 56, 0.06f), 0x60180C04u);
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) * 0.7f + 0.3f;
        const float r = 40.0f + static_cast<float>(i % 3) * 6.0f;
        const float x0 = 64.0f + std::cos(a) * r;
        const float y0 = 64.0f + std::sin(a) * r;
        const float x1 = 64.0f + std::cos(a + 0.9f) * (r - 6.0f);
        const float y1 = 64.0f + std::sin(a + 0.9f) * (r - 6.0f);
        canvas.Fill(Capsule(x0, y0, x1, y1, 2.2f), 0xB0100804u);
    }
    canvas.Fill(Wobbly(64, 64, 36, 0.08f), 0x50000000u);
    return canvas;
}

// The soft band of the title-bar strips: bright at the outer edge, fading in.
Canvas BlurryBacking()
{
    Canvas canvas(256, 128);
    canvas.Fill([](float, float) { return -10.0f; },
                [](float x, float y) {
                    const float fade = 0.35f + 0.65f * (y / 128.0f);
                    const float grain = 0.9f + 0.1f * std::sin(x * 0.21f) * std::sin(y * 0.37f + x * 0.05f);
                    const auto alpha = static_cast<std::uint32_t>(255.0f * fade * grain);
                    return (alpha << 24) | 0x00FFFFFFu;
                });
    return canvas;
}

Canvas Badge(const char* word, std::uint32_t fill)
{
    Canvas canvas(64, 32);
    canvas.Fill(RoundedBox(32, 16, 30, 13, 8), kWhite);
    canvas.Fill(RoundedBox(32, 16, 28, 11, 7), fill);
    canvas.Text(word, 32, 16, 17, kWhite, kInk, 1);
    return canvas;
}

Canvas Title()
{
    Canvas canvas(256, 128);
    // The title bar shows the left 89 % of it: the name stays inside that.
    canvas.Fill(Wobbly(112, 64, 50, 0.05f), 0x40FFB020u);
    canvas.Fill(Polygon({30, 34, 52, 20, 50, 42}), kLeaf);
    canvas.Text("Zestrel", 112, 66, 46, kZest, kInk, 3);
    return canvas;
}

// Two bands of 30 rows at rows 0 and 32: with a box for the number at the
// right end (about x 210-240), and without it. A band is drawn 65 units
// tall with the title's line a quarter down it (about its row 8), so the
// icon's place and the number box stand on that line, drawn flat as the
// band is stretched.
Canvas AchievementBanner()
{
    Canvas canvas(256, 64);
    for (int band = 0; band < 2; ++band) {
        const float cy = 15.0f + 32.0f * static_cast<float>(band);
        const float line = cy - 7.0f;
        canvas.Fill(RoundedBox(128, cy, 126, 14, 10), kInk);
        canvas.Fill(RoundedBox(128, cy, 123, 11.5f, 8),
                    [cy](float, float y) { return MixColour(kParchment, kParchmentShade, (y - cy + 12.0f) / 24.0f); });
        canvas.Fill(RoundedBox(33, line, 15, 6, 5), 0x30000000u);  // the icon's place
        if (band == 0) {
            canvas.Fill(RoundedBox(225, line, 18, 5.5f, 2), kInk);
            canvas.Fill(RoundedBox(225, line, 16, 4, 1.5f), 0xFFFFF6DAu);
        }
    }
    return canvas;
}

Canvas UnlockDialog()
{
    Canvas canvas(256, 64);
    canvas.Fill(RoundedBox(128, 32, 126, 30, 12), 0xFF7A4A12u);
    canvas.Fill(RoundedBox(128, 32, 122, 26, 10),
                [](float, float y) { return MixColour(0xFFFFE27Au, 0xFFF0A830u, y / 64.0f); });
    canvas.Fill(RoundedBox(128, 46, 110, 6, 3), 0x40FFFFFFu);
    canvas.Fill(Circle(33, 16, 14), 0x30000000u);
    return canvas;
}

// A finger coming down from the upper right, its tip at (48, 116) of each
// 128-pixel frame: lifted on the left, pressed (flatter, shadowed) on the right.
Canvas SwipeFinger()
{
    Canvas canvas(256, 128);
    for (int frame = 0; frame < 2; ++frame) {
        const float ox = 128.0f * static_cast<float>(frame);
        const bool pressed = frame == 1;
        const float tipY = pressed ? 112.0f : 108.0f;
        if (pressed)
            canvas.Fill(Circle(ox + 48, 118, 9), 0x50000000u);
        const auto finger = Capsule(ox + 49, tipY, ox + 84, 34, 11);
        const auto palm = RoundedBox(ox + 94, 20, 26, 22, 14);
        const auto hand = [finger, palm](float x, float y) { return std::fmin(finger(x, y), palm(x, y)); };
        canvas.Fill(Inset(hand, -2.5f), kInk);
        canvas.Fill(hand, [](float x, float y) { return MixColour(0xFFFFE0C4u, 0xFFE8B48Cu, (x + y) / 300.0f); });
        canvas.Fill(Capsule(ox + 47, tipY - 2, ox + 52, tipY - 9, 4), 0xFFFFF4EAu);  // the nail
    }
    return canvas;
}

Canvas PressRing()
{
    Canvas canvas(64, 64);
    canvas.Fill(Ring(32, 32, 26, 3), 0xFFFFFFFFu);
    canvas.Fill(Ring(32, 32, 22, 1.5f), 0x80FFFFFFu);
    return canvas;
}

// A centred box, 56 pixels square, ticked or empty.
Canvas TickBox(bool ticked)
{
    Canvas canvas(128, 64);
    canvas.Fill(RoundedBox(64, 32, 28, 28, 8), kInk);
    canvas.Fill(RoundedBox(64, 32, 24, 24, 6), kParchment);
    if (ticked) {
        canvas.Fill(Capsule(48, 32, 60, 44, 5), kLeaf);
        canvas.Fill(Capsule(60, 44, 82, 16, 5), kLeaf);
    }
    return canvas;
}

Canvas SliderBar()
{
    Canvas canvas(256, 32);
    canvas.Fill(RoundedBox(128, 16, 124, 8, 8), kInk);
    canvas.Fill(RoundedBox(128, 16, 121, 5, 5),
                [](float x, float) { return MixColour(0xFF9B6A3Au, kZest, x / 256.0f); });
    return canvas;
}

// The knob: a round disc whose visible part is 37 of the 64 pixels across.
Canvas SliderKnob()
{
    Canvas canvas(64, 64);
    canvas.Fill(Circle(32, 32, 18.5f), kInk);
    canvas.Fill(Circle(32, 32, 15.5f),
                [](float x, float y) { return MixColour(kWhite, 0xFFD9C7A0u, (x + y) / 96.0f); });
    canvas.Fill(Circle(28, 27, 5), 0x90FFFFFFu);
    return canvas;
}

// White with a dark rim, so the list's colours tint it.
Canvas OptionBox()
{
    Canvas canvas(128, 32);
    canvas.Fill(RoundedBox(64, 16, 63, 15, 4), 0xFF6E6E6Eu);
    canvas.Fill(RoundedBox(64, 16, 61, 13, 3), kWhite);
    return canvas;
}

Canvas Arrow(bool down, std::uint32_t size)
{
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    canvas.Fill(RoundedBox(s / 2, s / 2, s / 2 - 1, s / 2 - 1, 4), 0xFF5A5A5Au);
    const float tipY = down ? s * 0.72f : s * 0.28f;
    const float baseY = down ? s * 0.34f : s * 0.66f;
    canvas.Fill(Polygon({s * 0.25f, baseY, s * 0.75f, baseY, s * 0.5f, tipY}), kWhite);
    return canvas;
}

Canvas ScrollBar()
{
    Canvas canvas(32, 128);
    canvas.Fill(RoundedBox(16, 64, 15, 63, 6), 0xFF8C8C8Cu);
    canvas.Fill(RoundedBox(16, 64, 9, 60, 4), 0xFFC8C8C8u);
    return canvas;
}

Canvas ScrollThumb()
{
    Canvas canvas(32, 32);
    canvas.Fill(RoundedBox(16, 16, 14, 14, 6), 0xFF3C3C3Cu);
    canvas.Fill(RoundedBox(16, 16, 11, 11, 4), 0xFFEDEDEDu);
    return canvas;
}

// The keyboard: a light key with a darker rim, wider keys, the text field,
// the toggle and the space key's picture.
Canvas Key(std::uint32_t width, std::uint32_t height, std::uint32_t fill)
{
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    canvas.Fill(RoundedBox(w / 2, h / 2, w / 2 - 1, h / 2 - 1, 6), kInk);
    canvas.Fill(RoundedBox(w / 2, h / 2 - 1, w / 2 - 3, h / 2 - 4, 4),
                [fill, h](float, float y) { return MixColour(kWhite, fill, y / h); });
    return canvas;
}

Canvas BackKey()
{
    Canvas canvas = Key(128, 32, 0xFFE0A080u);
    canvas.Fill(Polygon({30, 16, 44, 6, 44, 26}), kInk);
    canvas.Fill(Capsule(44, 16, 96, 16, 4), kInk);
    return canvas;
}

Canvas SpacePicture()
{
    Canvas canvas(32, 32);
    canvas.Fill(Capsule(7, 22, 25, 22, 2), kInk);
    canvas.Fill(Capsule(7, 22, 7, 14, 2), kInk);
    canvas.Fill(Capsule(25, 22, 25, 14, 2), kInk);
    return canvas;
}

Canvas TextField()
{
    Canvas canvas(256, 64);
    canvas.Fill(RoundedBox(128, 32, 126, 30, 10), kInk);
    canvas.Fill(RoundedBox(128, 32, 122, 26, 8), 0xFFFFF8E6u);
    return canvas;
}

void Add(ArchiveWriter& archive, const std::string& name, const Canvas& canvas)
{
    archive.AddFile(name, Tex2Of(canvas.Image()));
}

}  // namespace

void AddControlTextures(ArchiveWriter& archive)
{
    const std::string folder = "fruit/textures/";
    Add(archive, folder + "scratchs.tex", Scratches());
    Add(archive, folder + "blurry_backing.tex", BlurryBacking());
    Add(archive, folder + "new_item.tex", Badge("NEW", 0xFFE0302Au));
    Add(archive, folder + "fr/new_item.tex", Badge("NEUF", 0xFFE0302Au));
    Add(archive, folder + "sml_title.tex", Title());
    Add(archive, folder + "achievment_banner.tex", AchievementBanner());
    Add(archive, folder + "hud_unlocked_dialog.tex", UnlockDialog());
    Add(archive, folder + "swipe_fruit.tex", SwipeFinger());
    Add(archive, folder + "press_indicate.tex", PressRing());
    Add(archive, folder + "checked.tex", TickBox(true));
    Add(archive, folder + "unchecked.tex", TickBox(false));
    Add(archive, folder + "sliderbar.tex", SliderBar());
    Add(archive, folder + "slidero.tex", SliderKnob());
    Add(archive, folder + "box.tex", OptionBox());
    Add(archive, folder + "expand_arrow.tex", Arrow(true, 32));
    Add(archive, folder + "vbar.tex", ScrollBar());
    Add(archive, folder + "vslider.tex", ScrollThumb());
    Add(archive, folder + "arrow.tex", Arrow(false, 32));
    Add(archive, folder + "keyboard_key.tex", Key(32, 32, 0xFFE8D4A8u));
    Add(archive, folder + "keyboard_space_key.tex", Key(64, 32, 0xFFE8D4A8u));
    Add(archive, folder + "keyboard_back_key.tex", BackKey());
    Add(archive, folder + "keyboard_field.tex", TextField());
    Add(archive, folder + "keyboard_toggle.tex", Key(128, 32, 0xFFA8D48Cu));
    Add(archive, folder + "keyboard_space.tex", SpacePicture());
}
