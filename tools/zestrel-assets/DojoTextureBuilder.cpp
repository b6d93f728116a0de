#include "tools/zestrel-assets/DojoTextureBuilder.h"
#include "tools/zestrel-assets/StandInPalette.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/Canvas.h"
#include "tools/zestrel-assets/LocalisedPicture.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace StandInPalette;

Canvas::Distance Everywhere()
{
    return [](float, float) { return -10.0f; };
}

float Fraction(float value) { return value - std::floor(value); }

// A word in a brushed ring: the label a menu fruit carries.
Canvas RingLabel(const std::string& word, std::uint32_t ring)
{
    Canvas canvas(128, 128);
    canvas.Fill(Ring(64, 64, 54, 6), ring);
    canvas.Fill(Ring(64, 64, 54, 2), 0x60FFFFFFu);
    canvas.Text(word, 64, 112, 22, kWhite, kInk, 2);
    return canvas;
}

// A screen title: its word in the bar's left part.
Canvas TitleWord(const char* word)
{
    Canvas canvas(256, 128);
    canvas.Text(word, 112, 66, 50, kZest, kInk, 3);
    return canvas;
}

// The dojo's mentor: a robed figure with a topknot and a blade on his back.
Canvas Mentor()
{
    Canvas canvas(128, 256);
    canvas.Fill(Capsule(88, 60, 30, 180, 4), 0xFFB8B8C8u);  // the blade
    canvas.Fill(Polygon({24, 250, 104, 250, 88, 120, 40, 120}), 0xFF3A4E7Au);  // robe
    canvas.Fill(Polygon({40, 140, 88, 140, 76, 200, 52, 200}), 0xFF2C3C60u);
    canvas.Fill(RoundedBox(64, 168, 26, 5, 2), 0xFFC8A040u);  // belt
    canvas.Fill(Circle(64, 94, 26), 0xFFE8C09Au);  // face
    canvas.Fill(Circle(64, 64, 12), kInk);  // topknot
    canvas.Fill(Capsule(52, 92, 58, 92, 2.0f), kInk);
    canvas.Fill(Capsule(70, 92, 76, 92, 2.0f), kInk);
    canvas.Fill(Capsule(54, 108, 74, 108, 1.5f), 0xFF8A4A3Au);
    canvas.Fill(Polygon({50, 112, 78, 112, 64, 140}), 0xFFF0F0F0u);  // beard
    return canvas;
}

// A horizontal stroke of a brush, thinning at both ends.
Canvas Divider()
{
    Canvas canvas(256, 16);
    canvas.Fill(
        [](float x, float y) {
            const float t = x / 256.0f;
            const float half = 5.0f * std::sin(t * 3.14159f) + 0.5f;
            return std::fabs(y - 8.0f - std::sin(x * 0.05f)) - half;
        },
        0xA0F0DCB4u);
    return canvas;
}

// A parchment box of boxWidth x boxHeight pixels centred on a canvas of
// width x height: the canvas keeps power-of-two sides, so a quad drawn at
// its size shows the box whole.
Canvas ParchmentBox(std::uint32_t width, std::uint32_t height, float boxWidth, float boxHeight)
{
    Canvas canvas(width, height);
    const float cx = static_cast<float>(width) / 2;
    const float cy = static_cast<float>(height) / 2;
    const float top = cy - boxHeight / 2;
    canvas.Fill(RoundedBox(cx, cy, boxWidth / 2 - 1, boxHeight / 2 - 1, 14), kInk);
    canvas.Fill(RoundedBox(cx, cy, boxWidth / 2 - 5, boxHeight / 2 - 5, 11), [top, boxHeight](float x, float y) {
        const float grain = 0.04f * std::sin(x * 0.3f + y * 0.05f) * std::sin(y * 0.7f);
        return MixColour(kParchment, kParchmentShade, std::clamp((y - top) / boxHeight + grain, 0.0f, 1.0f));
    });
    return canvas;
}

// The equip and buy fruit's labels: a ring around the fruit and a small
// sign with the word below it, where the fruit leaves it in view.
Canvas Sign(const std::string& word, std::uint32_t fill)
{
    Canvas canvas(128, 128);
    canvas.Fill(Ring(64, 60, 50, 4), fill);
    canvas.Fill(RoundedBox(64, 110, 54, 14, 6), kInk);
    canvas.Fill(RoundedBox(64, 110, 51, 11, 5), fill);
    canvas.Text(word, 64, 111, 17, kWhite, kInk, 2);
    return canvas;
}

// A red ink stamp of w x h pixels centred on its canvas.
Canvas Stamp(const std::string& word, std::uint32_t width, std::uint32_t height, float w, float h, int textSize)
{
    Canvas canvas(width, height);
    const float cx = static_cast<float>(width) / 2;
    const float cy = static_cast<float>(height) / 2;
    const Canvas::Distance box = RoundedBox(cx, cy, w / 2 - 4, h / 2 - 4, h / 5);
    canvas.Fill(box, 0x30C8281Eu);
    canvas.Fill([box](float x, float y) { return std::fabs(box(x, y)) - 2.0f; }, kRed);
    canvas.Text(word, cx, cy, textSize, kRed);
    return canvas;
}

Canvas Badge(const std::string& word, std::uint32_t fill)
{
    Canvas canvas(64, 32);
    canvas.Fill(RoundedBox(32, 16, 30, 13, 8), kWhite);
    canvas.Fill(RoundedBox(32, 16, 28, 11, 7), fill);
    canvas.Text(word, 32, 16, 16, kWhite, kInk, 1);
    return canvas;
}

Canvas Padlock()
{
    Canvas canvas(64, 64);
    canvas.Fill(Ring(32, 26, 13, 4), 0xFF9A9AA8u);
    canvas.Fill(RoundedBox(32, 40, 20, 15, 4), kInk);
    canvas.Fill(RoundedBox(32, 40, 17, 12, 3), 0xFFC8A040u);
    canvas.Fill(Circle(32, 37, 4), kInk);
    canvas.Fill(Capsule(32, 38, 32, 46, 2), kInk);
    return canvas;
}

// The shop's wall: dark planks, lit from above, with the picture in the part
// of the square texture the shop shows (u 0.125..0.875, v 0.21875..0.78125).
Canvas StoreWall()
{
    Canvas canvas(256, 256);
    canvas.Fill(Everywhere(), [](float x, float y) {
        const float plank = Fraction(x / 32.0f);
        const float seam = plank < 0.04f ? 0.6f : 1.0f;
        const float grain = 0.93f + 0.07f * std::sin(y * 0.21f + std::floor(x / 32.0f) * 1.7f);
        const float light = 0.75f + 0.25f * (1.0f - std::fabs(y - 128.0f) / 128.0f);
        return MixColour(kWoodDark, kWood, std::clamp(seam * grain * light, 0.0f, 1.0f));
    });
    return canvas;
}

// The plain game background, "gb_game.tex": wood shading darker downwards.
Canvas PlayfieldWood()
{
    Canvas canvas(256, 256);
    canvas.Fill(Everywhere(), [](float, float y) { return MixColour(0xFF8A5A30u, 0xFF2E1C0Eu, y / 256.0f); });
    return canvas;
}

// A game background in the same square layout as "gb_game.tex".
Canvas DuskBackground()
{
    Canvas canvas(256, 256);
    canvas.Fill(Everywhere(), [](float, float y) {
        const float t = y / 256.0f;
        return t < 0.6f ? MixColour(0xFF2A1650u, 0xFFE8703Au, t / 0.6f)
                        : MixColour(0xFF6A2A20u, 0xFF24100Cu, (t - 0.6f) / 0.4f);
    });
    canvas.Fill(Circle(128, 150, 30), 0xC0FFD070u);
    for (int i = 0; i < 7; ++i) {
        const float x = 40.0f + 30.0f * static_cast<float>(i);
        canvas.Fill(Circle(x, 168.0f + 6.0f * std::sin(static_cast<float>(i)), 18), 0xFF20100Cu);
    }
    return canvas;
}

Canvas BambooBackground()
{
    Canvas canvas(256, 256);
    canvas.Fill(Everywhere(), [](float, float y) { return MixColour(0xFFB8DC9Au, 0xFF3E6A2Au, y / 256.0f); });
    for (int i = 0; i < 9; ++i) {
        const float x = 24.0f + 26.0f * static_cast<float>(i) + 5.0f * std::sin(static_cast<float>(i) * 2.3f);
        const std::uint32_t stalk = i % 2 == 0 ? 0xFF4E8A2Eu : 0xFF6AA23Eu;
        canvas.Fill(Capsule(x, 0, x + 4.0f, 256, 6), stalk);
        for (float y = 20.0f + 9.0f * static_cast<float>(i % 3); y < 256.0f; y += 44.0f)
            canvas.Fill(Capsule(x - 6, y, x + 10, y, 1.5f), 0xFF2E5A1Au);
    }
    return canvas;
}

// A shop icon: the background seen through a round window.
Canvas Thumbnail(const Canvas& background)
{
    const Brimsel::ProceduralImage image = background.Image();
    Canvas canvas(64, 64);
    canvas.Fill(Circle(32, 32, 30), kInk);
    canvas.Fill(Circle(32, 32, 27), [&image](float x, float y) {
        const auto u = static_cast<std::uint32_t>(std::clamp(32.0f + x * 3.0f, 0.0f, 255.0f));
        const auto v = static_cast<std::uint32_t>(std::clamp(56.0f + y * 2.2f, 0.0f, 255.0f));
        return image.At(u, v) | 0xFF000000u;
    });
    return canvas;
}

// A sword in the blade's colours: its shop icon.
Canvas BladeIcon(std::uint32_t edge, std::uint32_t glow)
{
    Canvas canvas(64, 64);
    canvas.Fill(Capsule(14, 50, 50, 14, 9), glow & 0x60FFFFFFu);
    canvas.Fill(Polygon({18, 42, 22, 46, 54, 12, 50, 10}), edge);
    canvas.Fill(Capsule(12, 40, 24, 52, 2.5f), 0xFFC8A040u);
    canvas.Fill(Capsule(8, 56, 15, 49, 3), kInk);
    return canvas;
}

// A trail ribbon: v across it, the path at 0.5; colour from the profile.
Canvas Trail(const std::function<std::uint32_t(float across, float along)>& profile)
{
    Canvas canvas(64, 32);
    canvas.Fill(Everywhere(),
                [&profile](float x, float y) { return profile(std::fabs(y - 16.0f) / 16.0f, x / 64.0f); });
    return canvas;
}

std::uint32_t WithAlpha(std::uint32_t rgb, float alpha)
{
    return (static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24) | (rgb & 0x00FFFFFFu);
}

std::uint32_t Rainbow(float t)
{
    static const std::uint32_t kBands[] = {0xFFFF3C3Cu, 0xFFFFC828u, 0xFF50E650u,
                                           0xFF3C8CFFu, 0xFFC850FFu, 0xFFFF3C3Cu};
    const float at = Fraction(t) * 5.0f;
    const int band = static_cast<int>(at);
    return MixColour(kBands[band], kBands[band + 1], at - static_cast<float>(band));
}

// A power-up's picture: a coin-like disc with a mark, in three moods.
Canvas PowerIcon(std::uint32_t fill, std::uint32_t mark)
{
    Canvas canvas(64, 64);
    canvas.Fill(Circle(32, 32, 29), kInk);
    canvas.Fill(Circle(32, 32, 26), fill);
    canvas.Fill(Polygon({32, 12, 38, 28, 52, 30, 40, 38, 44, 54, 32, 44, 20, 54, 24, 38, 12, 30, 26, 28}), mark);
    return canvas;
}

void Add(ArchiveWriter& archive, const std::string& name, const Canvas& canvas)
{
    archive.AddFile("fruit/textures/" + name, Tex2Of(canvas.Image()));
}

template <class Make>
void AddWords(ArchiveWriter& archive, const std::string& name, const char* english, const char* french, Make make)
{
    AddInBothLanguages(archive, name, Words{english, french}, make);
}

}  // namespace

void AddDojoTextures(ArchiveWriter& archive)
{
    // The hub.
    Add(archive, "dojo.tex", TitleWord("Dojo"));
    Add(archive, "dojo_mentor.tex", Mentor());
    AddWords(archive, "mentors_shop.tex", "SHOP", "BOUTIQUE",
             [](const std::string& w) { return RingLabel(w, 0xFFFFB020u); });
    AddWords(archive, "about.tex", "ABOUT", "À PROPOS", [](const std::string& w) { return RingLabel(w, 0xFF9A60D0u); });
    Add(archive, "settingsring.tex", RingLabel("OPTIONS", 0xFF50A0E0u));
    AddWords(archive, "achievements_screen.tex", "TROPHIES", "TROPHÉES",
             [](const std::string& w) { return RingLabel(w, 0xFFE05050u); });
    // "loading.tex", which the hub also shows, comes with the HUD pictures.

    // The shop.
    Add(archive, "scratch_deviders.tex", Divider());
    Add(archive, "dialog_box_shop.tex", ParchmentBox(512, 256, 360, 240));
    Add(archive, "scorebox.tex", ParchmentBox(256, 64, 256, 64));
    AddWords(archive, "locked.tex", "LOCKED", "BLOQUÉ", [](const std::string& w) { return Sign(w, 0xFF707070u); });
    AddWords(archive, "select_item.tex", "EQUIP", "ÉQUIPER", [](const std::string& w) { return Sign(w, 0xFF3E9A2Eu); });
    AddWords(archive, "selected.tex", "EQUIPPED", "ÉQUIPÉ",
             [](const std::string& w) { return Stamp(w, 256, 128, 200, 80, 30); });
    AddWords(archive, "selected_sml.tex", "ON", "ACTIF",
             [](const std::string& w) { return Stamp(w, 64, 32, 64, 32, 14); });
    Add(archive, "locked_stroke.tex", Padlock());
    AddWords(archive, "new_item_sml.tex", "NEW", "NEUF", [](const std::string& w) { return Badge(w, 0xFFE0302Au); });
    Add(archive, "BG_store.tex", StoreWall());

    // The items: icons, trails and backgrounds, by the names the list gives.
    Add(archive, "icon_blade_plain.tex", BladeIcon(0xFFEAF0FFu, 0xFFFFFFFFu));
    Add(archive, "icon_blade_ember.tex", BladeIcon(0xFFFF8C1Eu, 0xFFFF3C00u));
    Add(archive, "icon_blade_frost.tex", BladeIcon(0xFFB4E6FFu, 0xFF78C8FFu));
    Add(archive, "icon_blade_rainbow.tex", BladeIcon(0xFFFF50C8u, 0xFF50E650u));
    Add(archive, "trail_ember.tex", Trail([](float across, float along) {
            const float flicker = 0.8f + 0.2f * std::sin(along * 40.0f);
            const float core = std::exp(-across * across * 10.0f);
            return WithAlpha(MixColour(0xFFC81E00u, 0xFFFFE678u, core), (core + 0.4f * (1.0f - across)) * flicker);
        }));
    Add(archive, "trail_frost.tex", Trail([](float across, float along) {
            const float crystal = Fraction(along * 8.0f) < 0.15f ? 0.4f : 0.0f;
            const float edge = std::exp(-across * across * 4.0f);
            return WithAlpha(MixColour(0xFF78C8FFu, 0xFFFFFFFFu, 1.0f - across), edge * 0.8f + crystal * edge);
        }));
    Add(archive, "trail_rainbow.tex", Trail([](float across, float along) {
            return WithAlpha(Rainbow(along + across * 0.3f), std::exp(-across * across * 3.0f));
        }));
    const Canvas dusk = DuskBackground();
    const Canvas bamboo = BambooBackground();
    Add(archive, "bg_dusk.tex", dusk);
    Add(archive, "bg_bamboo.tex", bamboo);
    Add(archive, "item_bg_dusk.tex", Thumbnail(dusk));
    Add(archive, "item_bg_bamboo.tex", Thumbnail(bamboo));
    Add(archive, "item_gb_game.tex", Thumbnail(PlayfieldWood()));

    // The power-up picker: its panel, the buy fruit's labels and the
    // purchase pictures a power-up uses when its data names none.
    Add(archive, "powerup_shop_panel.tex", ParchmentBox(512, 256, 480, 240));
    AddWords(archive, "powerup_buy.tex", "BUY", "ACHETER", [](const std::string& w) { return Sign(w, 0xFF3E9A2Eu); });
    AddWords(archive, "powerup_cannot_buy.tex", "NO", "NON", [](const std::string& w) { return Sign(w, 0xFF707070u); });
    AddWords(archive, "powerup_ready.tex", "READY", "PRÊT", [](const std::string& w) { return Sign(w, 0xFFC8A040u); });
    Add(archive, "arcade_item_01_buy.tex", PowerIcon(0xFFFFC828u, 0xFFFFFFFFu));
    Add(archive, "arcade_item_01_selected.tex", PowerIcon(0xFF50E650u, 0xFFFFFFFFu));
    Add(archive, "arcade_item_01_used.tex", PowerIcon(0xFF8C8C8Cu, 0xFFB4B4B4u));
}
