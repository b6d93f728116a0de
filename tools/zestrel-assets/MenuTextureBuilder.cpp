/*
 * Draws the menu pictures in code and files them in the archive as textures. AddMenuTextures runs
 * one group after another; a group builds canvases with the small drawing helpers and hands them
 * to Add, or passes a lambda to AddInBothLanguages, which calls it once with the English and once
 * with the French words. Words in titles, labels, signs and text pages go through Fit, so a longer
 * translation shrinks to its space, down to size 8. Shapes are laid from back to front, so the
 * order of the Fill calls decides what is seen.
 */
#include "tools/zestrel-assets/MenuTextureBuilder.h"
#include "tools/zestrel-assets/StandInPalette.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/Canvas.h"
#include "tools/zestrel-assets/LocalisedPicture.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace StandInPalette;

constexpr std::uint32_t kLeaf = 0xFF6CC83Cu;

// A size at which the text fits the width: the text is drawn once at the
// wanted size on a scratch canvas, and its inked width scales the size down
// where it is too wide.
int Fit(const std::string& text, float width, int size)
{
    // Counts letters, not bytes: in UTF-8 the second and later bytes of a letter have the form
    // 10xxxxxx and are skipped, so "BIENTÔT" gives 7 although it takes 8 bytes.
    std::size_t letters = 0;
    for (unsigned char c : text)
        letters += (c & 0xC0u) != 0x80u ? 1 : 0;
    const auto side = static_cast<std::uint32_t>(size);
    // One square of the wanted size per letter plus two spare, and twice the size in height:
    // "PLAY" at 46 gets 276 x 92. Ink cut off at the edge would be measured too narrow, so keep
    // the canvas generous. The size must be above zero.
    Canvas scratch(side * static_cast<std::uint32_t>(letters + 2), side * 2);
    scratch.Text(text, static_cast<float>(scratch.Width()) / 2, static_cast<float>(side), size, kWhite);
    const Brimsel::ProceduralImage ink = scratch.Image();
    // Starting with left past the last column and right at 0 makes a text without ink end with
    // right < left, which counts as width 0 and keeps the wanted size.
    std::uint32_t left = ink.width;
    std::uint32_t right = 0;
    for (std::uint32_t y = 0; y < ink.height; ++y) {
        for (std::uint32_t x = 0; x < ink.width; ++x) {
            if ((ink.At(x, y) >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const float inked = right >= left ? static_cast<float>(right - left + 1) : 0.0f;
    if (inked <= width)
        return size;
    // Width grows about in step with size: 300 pixels of ink at size 96 in a width of 240 give
    // 76.8, cut down to 76. The floor of 8 wins over the width, so a very long text can still
    // stick out.
    return std::max(8, static_cast<int>(static_cast<float>(size) * width / inked));
}

void Write(Canvas& canvas, const std::string& text, float x, float y, float width, int size, std::uint32_t colour,
           int outline = 3)
{
    canvas.Text(text, x, y, Fit(text, width, size), colour, outline > 0 ? kInk : 0u, outline);
}

// A big word of a title, outlined in ink.
Canvas TitleWord(const std::string& word, std::uint32_t width, std::uint32_t height, int size, std::uint32_t colour)
{
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    Write(canvas, word, w / 2, static_cast<float>(height) / 2, w - 16, size, colour, 4);
    return canvas;
}

// A word in a brushed ring: the label a menu fruit carries.
Canvas RingLabel(const std::string& word, std::uint32_t ring, std::uint32_t side = 128)
{
    Canvas canvas(side, side);
    // All measures are shares of half the side, so a 256 label keeps the proportions of a 128 one.
    // For 128, c is 64: the word starts at size 23 and sits at y = 112, across the ring's lower
    // edge, so it has to be drawn after the ring.
    const float c = static_cast<float>(side) / 2;
    canvas.Fill(Ring(c, c, c * 0.84f, c * 0.09f), ring);
    canvas.Fill(Ring(c, c, c * 0.84f, c * 0.03f), 0x60FFFFFFu);
    Write(canvas, word, c, c * 1.75f, c * 1.9f, static_cast<int>(c * 0.36f), kWhite, 2);
    return canvas;
}

Canvas Sign(const std::string& word, std::uint32_t fill, std::uint32_t width = 128, std::uint32_t height = 64)
{
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The ink box reaches 3 pixels further than the fill on every side, which makes the rim. On a
    // 128 x 64 sign the fill is 118 wide and the word gets at most 108 of that.
    canvas.Fill(RoundedBox(w / 2, h / 2, w / 2 - 2, h / 2 - 6, 8), kInk);
    canvas.Fill(RoundedBox(w / 2, h / 2, w / 2 - 5, h / 2 - 9, 6), fill);
    Write(canvas, word, w / 2, h / 2 + 1, w - 20, static_cast<int>(h * 0.36f), kWhite, 2);
    return canvas;
}

// A parchment box of boxWidth x boxHeight in the middle of a picture.
// Pictures are stored at power-of-two sizes and drawn whole, so a box of
// any other size sits in a transparent margin.
Canvas Parchment(std::uint32_t width, std::uint32_t height, std::uint32_t boxWidth = 0, std::uint32_t boxHeight = 0)
{
    Canvas canvas(width, height);
    // 0 for a box side means the whole picture. The box is centred either way: 560 x 400 in 1024 x
    // 512 covers x 232 to 792 and y 56 to 456, less one pixel all round.
    const float w = static_cast<float>(boxWidth ? boxWidth : width);
    const float h = static_cast<float>(boxHeight ? boxHeight : height);
    const float cx = static_cast<float>(width) / 2;
    const float cy = static_cast<float>(height) / 2;
    canvas.Fill(RoundedBox(cx, cy, w / 2 - 1, h / 2 - 1, 14), kInk);
    canvas.Fill(RoundedBox(cx, cy, w / 2 - 5, h / 2 - 5, 11), [h, cy](float x, float y) {
        // The shade runs from 0 at the box's top to 1 at its bottom, and the grain shifts it by up
        // to 0.04. In a box 400 high the fill starts near 0.01, so the grain can push it below 0
        // and the clamp is needed.
        const float grain = 0.04f * std::sin(x * 0.3f + y * 0.05f) * std::sin(y * 0.7f);
        return MixColour(kParchment, kParchmentShade, std::clamp((y - cy) / h + 0.5f + grain, 0.0f, 1.0f));
    });
    return canvas;
}

// Lines of brown text on parchment, top to bottom.
Canvas TextPage(std::uint32_t width, std::uint32_t height, const std::vector<std::string>& lines, int size)
{
    Canvas canvas = Parchment(width, height);
    const float w = static_cast<float>(width);
    // The rows share the height less 12 at top and bottom: 7 lines on 256 pixels are 33.1 apart
    // and the first is centred at 28.6. The max avoids a division by zero for an empty list.
    const float step = static_cast<float>(height - 24) / static_cast<float>(std::max<std::size_t>(lines.size(), 1));
    float y = 12.0f + step / 2;
    for (const std::string& line : lines) {
        // An empty line draws nothing but still takes its row, which makes the gap between two
        // verses. Each line is fitted alone, so a long one may come out smaller than its
        // neighbours.
        if (!line.empty())
            canvas.Text(line, w / 2, y, Fit(line, w - 24, size), 0xFF745D3Bu);
        y += step;
    }
    return canvas;
}

// The mentor: a robed figure; mood 0 calm, 1 pleased, 2 delighted, and a
// robe colour per variant.
void DrawMentor(Canvas& canvas, float cx, float top, float scale, int mood, std::uint32_t robe)
{
    // Scales only the distances inside the figure; cx and top are canvas pixels. Before scaling,
    // the head's circle ends 120 below top, exactly where the robe begins, so move the two
    // together.
    auto s = [scale](float v) { return v * scale; };
    canvas.Fill(Polygon({cx - s(40), top + s(250), cx + s(40), top + s(250), cx + s(24), top + s(120), cx - s(24),
                         top + s(120)}),
                robe);
    canvas.Fill(RoundedBox(cx, top + s(168), s(26), s(5), s(2)), 0xFFC8A040u);
    canvas.Fill(Circle(cx, top + s(94), s(26)), 0xFFE8C09Au);
    canvas.Fill(Circle(cx, top + s(64), s(12)), kInk);
    canvas.Fill(Capsule(cx - s(12), top + s(92), cx - s(6), top + s(92), s(2)), kInk);
    canvas.Fill(Capsule(cx + s(6), top + s(92), cx + s(12), top + s(92), s(2)), kInk);
    // The mouth is two strokes whose outer ends stay at 106 while the shared middle drops 3 per
    // mood: 108, 111, 114 for moods 0 to 2.
    const float smile = static_cast<float>(mood) * 3.0f;
    canvas.Fill(Capsule(cx - s(10), top + s(106), cx, top + s(108 + smile), s(1.5f)), 0xFF8A4A3Au);
    canvas.Fill(Capsule(cx, top + s(108 + smile), cx + s(10), top + s(106), s(1.5f)), 0xFF8A4A3Au);
    canvas.Fill(Polygon({cx - s(14), top + s(112), cx + s(14), top + s(112), cx, top + s(140)}), 0xFFF0F0F0u);
}

Canvas Mentor(int mood, std::uint32_t robe, bool mirrored = false)
{
    Canvas canvas(128, 256);
    DrawMentor(canvas, mirrored ? 60.0f : 68.0f, 0.0f, 1.0f, mood, robe);
    return canvas;
}

// The game-over mentor in two pictures: the body, whose neck lies where
// the screen puts the head (9 right of and 40 above the body's centre).
Canvas MentorBody(std::uint32_t robe)
{
    Canvas canvas(256, 256);
    // Robe and belt are centred on x = 137, the picture's middle 128 plus the 9 to the right. With
    // the head picture centred at (137, 88) at the same scale, its face ends at 134, just above
    // the robe's top edge at 136, and the white triangle reaches down to 150 across the join.
    canvas.Fill(Polygon({100, 252, 174, 252, 160, 136, 114, 136}), robe);
    canvas.Fill(RoundedBox(137, 184, 26, 5, 2), 0xFFC8A040u);
    canvas.Fill(Capsule(118, 146, 96, 196, 8), robe);
    canvas.Fill(Capsule(156, 146, 178, 196, 8), robe);
    canvas.Fill(Circle(96, 198, 8), 0xFFE8C09Au);
    canvas.Fill(Circle(178, 198, 8), 0xFFE8C09Au);
    return canvas;
}

Canvas MentorHead(int mood)
{
    Canvas canvas(128, 128);
    canvas.Fill(Circle(64, 70, 40), 0xFFE8C09Au);
    canvas.Fill(Circle(64, 24, 16), kInk);
    canvas.Fill(Capsule(44, 64, 54, 64, 3), kInk);
    canvas.Fill(Capsule(74, 64, 84, 64, 3), kInk);
    const float smile = 4.0f * static_cast<float>(mood);
    canvas.Fill(Capsule(48, 86, 64, 90 + smile, 2.5f), 0xFF8A4A3Au);
    canvas.Fill(Capsule(64, 90 + smile, 80, 86, 2.5f), 0xFF8A4A3Au);
    canvas.Fill(Polygon({42, 96, 86, 96, 64, 126}), 0xFFF0F0F0u);
    return canvas;
}

// A round button face with a symbol drawn by the caller.
Canvas RoundButton(std::uint32_t fill)
{
    Canvas canvas(64, 64);
    canvas.Fill(Circle(32, 32, 30), kInk);
    canvas.Fill(Circle(32, 32, 26), fill);
    return canvas;
}

Canvas Speaker(bool crossed)
{
    Canvas canvas(32, 32);
    canvas.Fill(Polygon({3, 12, 9, 12, 16, 5, 16, 27, 9, 20, 3, 20}), kWhite);
    // Two sound waves to the right of the cone, not a whole ring round it.
    for (const float radius : {6.0f, 11.0f}) {
        const Canvas::Distance wave = Ring(14, 16, radius, 1.4f);
        // Left of x = 18 the distance is replaced by 10, which counts as outside, so just the
        // right-hand arc of each ring is painted. The smaller ring has its right edge near x = 20,
        // the larger near x = 25.
        canvas.Fill([wave](float x, float y) { return x < 18.0f ? 10.0f : wave(x, y); }, kWhite);
    }
    if (crossed)
        canvas.Fill(Capsule(4, 4, 28, 28, 2.5f), kRed);
    return canvas;
}

Canvas Note(bool crossed)
{
    Canvas canvas(32, 32);
    canvas.Fill(Circle(11, 24, 5), kWhite);
    canvas.Fill(Circle(24, 21, 5), kWhite);
    canvas.Fill(Capsule(15, 24, 15, 6, 1.5f), kWhite);
    canvas.Fill(Capsule(28, 21, 28, 4, 1.5f), kWhite);
    canvas.Fill(Capsule(15, 6, 28, 4, 2.0f), kWhite);
    if (crossed)
        canvas.Fill(Capsule(4, 4, 28, 28, 2.5f), kRed);
    return canvas;
}

void Add(ArchiveWriter& archive, const std::string& name, const Canvas& canvas)
{
    archive.AddFile("fruit/textures/" + name, Tex2Of(canvas.Image()));
}

void AddTitleScreen(ArchiveWriter& archive)
{
    // The name is split over two pictures, each fitted by itself: if one word had to shrink, its
    // letters would no longer match the other's.
    Add(archive, "fruit_text.tex", TitleWord("ZEST", 256, 128, 96, kZest));
    Add(archive, "brasko_text.tex", TitleWord("REL", 256, 128, 96, kLeaf));
    AddInBothLanguages(archive, "slice_fruit.tex", {"Slice a fruit!", "Tranche un fruit !"},
                       [](const std::string& w) { return TitleWord(w, 256, 64, 34, kWhite); });
    {
        Canvas badge(64, 64);
        badge.Fill(Circle(32, 32, 30), kRed);
        badge.Fill(Ring(32, 32, 26, 1.5f), kWhite);
        badge.Text("HD", 32, 33, 26, kWhite);
        Add(archive, "textHD.tex", badge);
    }
    AddInBothLanguages(archive, "newgame.tex", {"PLAY", "JOUER"},
                       [](const std::string& w) { return RingLabel(w, 0xFFFF7A1Au, 256); });
    Add(archive, "dojo_icon.tex", RingLabel("DOJO", 0xFF9A60D0u));
    AddInBothLanguages(archive, "quit.tex", {"QUIT", "QUITTER"},
                       [](const std::string& w) { return RingLabel(w, kRed); });
    // Every back bomb carries it; the bomb hides the middle, so the word
    // stands below.
    AddInBothLanguages(archive, "back_icon.tex", {"BACK", "RETOUR"},
                       [](const std::string& w) { return RingLabel(w, 0xFF2A6E1Eu); });
    Add(archive, "sound.tex", Speaker(false));
    Add(archive, "sound_cross.tex", Speaker(true));
    Add(archive, "music.tex", Note(false));
    Add(archive, "music_cross.tex", Note(true));
    // Spelled with a double m, while the mode choice has its own "coming_soon.tex": correcting the
    // spelling here would give two pictures one name.
    AddInBothLanguages(archive, "comming_soon.tex", {"3 MODES", "3 MODES"},
                       [](const std::string& w) { return Sign(w, 0xFF3E9A2Eu, 128, 64); });
}

void AddModeChoice(ArchiveWriter& archive)
{
    Add(archive, "mode_mentor.tex", Mentor(1, 0xFF3A4E7Au));
    AddInBothLanguages(archive, "mode_select.tex", {"Modes", "Modes"},
                       [](const std::string& w) { return TitleWord(w, 256, 128, 50, kZest); });
    AddInBothLanguages(archive, "classic.tex", {"CLASSIC", "CLASSIQUE"},
                       [](const std::string& w) { return RingLabel(w, 0xFF4EA03Cu); });
    Add(archive, "mode_2.tex", RingLabel("ZEN", 0xFF50A0E0u));
    Add(archive, "arcade_mode.tex", RingLabel("ARCADE", 0xFFFFC828u));
    {
        Canvas sign(128, 128);
        sign.Fill(Capsule(64, 20, 64, 56, 3), kInk);
        sign.Fill(RoundedBox(64, 76, 56, 30, 8), kInk);
        sign.Fill(RoundedBox(64, 76, 52, 26, 6), kWood);
        sign.Text("ZEN", 64, 77, 30, kParchment, kInk, 2);
        Add(archive, "zen_sign.tex", sign);
    }
    AddInBothLanguages(archive, "coming_soon.tex", {"SOON", "BIENTÔT"},
                       [](const std::string& w) { return Sign(w, 0xFF707070u); });
}

void AddPause(ArchiveWriter& archive)
{
    AddInBothLanguages(archive, "pause_title.tex", {"PAUSED", "PAUSE"},
                       [](const std::string& w) { return TitleWord(w, 256, 128, 64, kZest); });
    {
        Canvas pause = RoundButton(0xFF3E6A9Au);
        pause.Fill(RoundedBox(24, 32, 4, 12, 1), kWhite);
        pause.Fill(RoundedBox(40, 32, 4, 12, 1), kWhite);
        Add(archive, "pause_button.tex", pause);
        Canvas play = RoundButton(0xFF3E9A2Eu);
        play.Fill(Polygon({24, 18, 46, 32, 24, 46}), kWhite);
        Add(archive, "play_button.tex", play);
        Canvas retry = RoundButton(0xFFFF9A1Fu);
        retry.Fill(Ring(32, 32, 13, 3), kWhite);
        retry.Fill(Polygon({36, 12, 48, 18, 38, 26}), kWhite);
        Add(archive, "retry_button.tex", retry);
    }
    AddInBothLanguages(archive, "quit_title.tex", {"QUIT", "QUITTER"},
                       [](const std::string& w) { return Sign(w, kRed, 256, 128); });
}

void AddDojoPages(ArchiveWriter& archive)
{
    Add(archive, "mentor.tex", Mentor(2, 0xFF7A3A4Eu));
    AddInBothLanguages(archive, "settings.tex", {"Options", "Options"},
                       [](const std::string& w) { return TitleWord(w, 256, 128, 50, kZest); });
    AddInBothLanguages(archive, "apply.tex", {"APPLY", "APPLIQUER"},
                       [](const std::string& w) { return RingLabel(w, 0xFFE05050u); });
    // A page is a whole list of lines, while AddInBothLanguages passes one string per language, so
    // the two pages are added separately and the French name carries "fr/" itself. Both lists have
    // 7 entries, so their rows line up.
    Add(archive, "haikus.tex",
        TextPage(512, 256,
                 {"Blade meets the melon", "a sweet rain of summer juice", "the bomb waits, patient", "",
                  "Seven fruit in flight", "one swipe writes them all away", "the dojo is still"},
                 26));
    Add(archive, "fr/haikus.tex",
        TextPage(512, 256,
                 {"La lame et le melon", "une pluie sucrée d'été", "la bombe attend, calme", "",
                  "Sept fruits dans le ciel", "un seul geste les efface", "le dojo se tait"},
                 26));
    AddInBothLanguages(archive, "credits.tex",
                       {"Zestrel - made with care, drawn by code", "Zestrel - fait avec soin, dessiné par le code"},
                       [](const std::string& w) { return TextPage(512, 64, {w}, 24); });
}

void AddGameOver(ArchiveWriter& archive)
{
    AddInBothLanguages(archive, "gameover.tex", {"GAME OVER", "PERDU !"},
                       [](const std::string& w) { return TitleWord(w, 256, 64, 48, kRed); });
    AddInBothLanguages(archive, "time_up.tex", {"TIME UP", "TEMPS ÉCOULÉ"},
                       [](const std::string& w) { return TitleWord(w, 256, 64, 48, 0xFF50A0E0u); });
    AddInBothLanguages(archive, "arcade_time_up.tex", {"TIME UP", "TEMPS ÉCOULÉ"},
                       [](const std::string& w) { return TitleWord(w, 256, 64, 48, 0xFFFFC828u); });
    AddInBothLanguages(archive, "retry.tex", {"RETRY", "REJOUER"},
                       [](const std::string& w) { return RingLabel(w, 0xFF4EA03Cu); });
    const std::uint32_t robes[3] = {0xFF3A4E7Au, 0xFF7A3A4Eu, 0xFF3A7A4Eu};
    // i picks the mood, the robe and the number together, so head 01 is the calm one and goes with
    // the first robe. The bound has to match the robes array.
    for (int i = 0; i < 3; ++i) {
        const std::string number = "0" + std::to_string(i + 1);
        Add(archive, "mentor_head_" + number + ".tex", MentorHead(i));
        Add(archive, "mentor_body_" + number + ".tex", MentorBody(robes[i]));
    }
    {
        Canvas best(128, 128);
        best.Fill(Ring(64, 64, 58, 4), 0xFFFFC828u);
        best.Text("BEST", 64, 16, 20, 0xFFFFC828u, kInk, 2);
        Add(archive, "comming_soon_highscore.tex", best);
    }
    // The boards are drawn at half size around the panel, with the mentor
    // standing in front of their left part.
    Add(archive, "big_fact_board.tex", Parchment(1024, 512, 560, 400));
    // Four of the boards are the same picture under different names: a 540 x 340 box, 270 x 170
    // once halved.
    Add(archive, "diolog_box_big.tex", Parchment(1024, 512, 540, 340));
    Add(archive, "arcade_results_diolog_box.tex", Parchment(1024, 512, 540, 340));
    Add(archive, "arcade_results_bonus_box.tex", Parchment(1024, 512, 540, 340));
    Add(archive, "arcade_results_score_box.tex", Parchment(1024, 512, 540, 340));
    Add(archive, "arcade_diolog_box.tex", Parchment(1024, 512, 640, 360));
    // Shown small on the results panel: two lines on a large picture.
    AddInBothLanguages(archive, "combo_description.tex",
                       {"Slice 3 fruit at once|for a combo!", "Tranche 3 fruits|d'un coup !"},
                       [](const std::string& w) {
                           Canvas canvas(512, 128);
                           // The '|' marks the line break and both languages need one. Without it
                           // find gives npos, npos + 1 wraps to 0 and both rows would show the
                           // whole text.
                           const std::size_t bar = w.find('|');
                           const std::string first = w.substr(0, bar);
                           const std::string second = w.substr(bar + 1);
                           // The smaller of the two sizes serves both rows, so their letters match
                           // in height even when only one row had to shrink.
                           const int size = std::min(Fit(first, 496, 44), Fit(second, 496, 44));
                           canvas.Text(first, 256, 36, size, kZest, kInk, 4);
                           canvas.Text(second, 256, 92, size, kZest, kInk, 4);
                           return canvas;
                       });
    Add(archive, "mentor_head.tex", MentorHead(1));
    AddInBothLanguages(archive, "op_title.tex", {"Friends", "Amis"},
                       [](const std::string& w) { return TitleWord(w, 256, 64, 40, kZest); });
    AddInBothLanguages(archive, "gc_title.tex", {"Friends", "Amis"},
                       [](const std::string& w) { return TitleWord(w, 256, 64, 40, kLeaf); });
    AddInBothLanguages(archive, "op_connect_button.tex", {"CONNECT", "CONNEXION"},
                       [](const std::string& w) { return Sign(w, 0xFF3E6A9Au); });
    AddInBothLanguages(archive, "gc_connect_button.tex", {"CONNECT", "CONNEXION"},
                       [](const std::string& w) { return Sign(w, 0xFF3E9A2Eu); });
    AddInBothLanguages(archive, "op_add_friends_button.tex", {"ADD FRIENDS", "AJOUTER"},
                       [](const std::string& w) { return Sign(w, 0xFF3E6A9Au); });
    AddInBothLanguages(archive, "no_score_this_week.tex", {"NO SCORE YET", "AUCUN SCORE"},
                       [](const std::string& w) { return Sign(w, 0xFF707070u); });
    AddInBothLanguages(archive, "gc_no_score_this_week.tex", {"NO SCORE YET", "AUCUN SCORE"},
                       [](const std::string& w) { return Sign(w, 0xFF707070u); });
    AddInBothLanguages(archive, "score_you.tex", {"YOU", "TOI"}, [](const std::string& w) { return Sign(w, kZest); });
}

}  // namespace

void AddMenuTextures(ArchiveWriter& archive)
{
    AddTitleScreen(archive);
    AddModeChoice(archive);
    AddPause(archive);
    AddDojoPages(archive);
    AddGameOver(archive);
}
