// The pictures and glyphs the controls need, read back from the built pack:
// the layouts the controls rely on, and a glyph for every key.
#include "engine/files/FileHandle.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/TextureFileReader.h"
#include "engine/text/BitmapFont.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/widgets/KeyboardControl.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/MountedPack.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

namespace {

// A decoded picture of the pack; the test fails when it is missing.
class Picture {
public:
    explicit Picture(const char* name)
    {
        const std::string path = LocalisedTexturePath(name);
        FileHandle file(path.c_str());
        if (path.empty() || !file.ReadAll()) {
            ADD_FAILURE() << name << " is not in the pack";
            return;
        }
        m_data = Brimsel::TextureFileFormat::ReadTextureFile(
            std::span<const std::uint8_t>(file.GetData(), file.GetLength()));
        EXPECT_NE(m_data, nullptr) << name;
    }
    bool Loaded() const { return m_data != nullptr; }
    std::uint32_t Width() const { return m_data->info.imageWidth; }
    std::uint32_t Height() const { return m_data->info.imageHeight; }
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const
    {
        std::size_t length = 0;
        const std::uint8_t* bytes = m_data->GetLevel(0, 0, length);
        const std::size_t pixel = (std::size_t{y} * m_data->info.width + x) * 4;
        return pixel + 4 <= length ? Brimsel::UnpackPixel(m_data->info.pixelFormat, bytes + pixel) : 0;
    }
    std::uint32_t Alpha(std::uint32_t x, std::uint32_t y) const { return At(x, y) >> 24; }

private:
    std::unique_ptr<Brimsel::TextureSourceData> m_data;
};

class ControlPackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_pack.opened); }

    MountedPack m_pack;
};

TEST_F(ControlPackTest, EveryPictureOfTheControlsIsThereAtItsSize)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
    };
    // The check box and option button pictures are 2:1 at 128 x 64, the
    // badge and logo 2:1, the banners 256 x 64.
    const Case cases[] = {
        {"scratchs.tex", 128, 128},
        {"blurry_backing.tex", 256, 128},
        {"new_item.tex", 64, 32},
        {"sml_title.tex", 256, 128},
        {"achievment_banner.tex", 256, 64},
        {"hud_unlocked_dialog.tex", 256, 64},
        {"swipe_fruit.tex", 256, 128},
        {"press_indicate.tex", 64, 64},
        {"checked.tex", 128, 64},
        {"unchecked.tex", 128, 64},
        {"sliderbar.tex", 256, 32},
        {"slidero.tex", 64, 64},
        {"box.tex", 128, 32},
        {"expand_arrow.tex", 32, 32},
        {"vbar.tex", 32, 128},
        {"vslider.tex", 32, 32},
        {"arrow.tex", 32, 32},
        {"keyboard_key.tex", 32, 32},
        {"keyboard_space_key.tex", 64, 32},
        {"keyboard_back_key.tex", 128, 32},
        {"keyboard_field.tex", 256, 64},
        {"keyboard_toggle.tex", 128, 32},
        {"keyboard_space.tex", 32, 32},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Picture picture(test.name);
        ASSERT_TRUE(picture.Loaded());
        EXPECT_EQ(picture.Width(), test.width);
        EXPECT_EQ(picture.Height(), test.height);
    }
    FileHandle confetti("particles/confetti.tex");
    EXPECT_TRUE(confetti.ReadAll());
}

TEST_F(ControlPackTest, LayoutsTheControlsDrawBy)
{
    // The banner: two bands of 30 rows at rows 0 and 32, the number box at
    // the right end of the upper one only, on the title's line (row 8 of a
    // band), nothing between the bands.
    const Picture banner("achievment_banner.tex");
    ASSERT_TRUE(banner.Loaded());
    EXPECT_EQ(banner.Alpha(128, 15), 255u);
    EXPECT_EQ(banner.Alpha(128, 47), 255u);
    EXPECT_EQ(banner.Alpha(128, 31), 0u);
    EXPECT_NE(banner.At(225, 8), banner.At(225, 40));
    EXPECT_EQ(banner.At(180, 8), banner.At(180, 40));

    // The swipe hint: in each 128-pixel frame the fingertip sits at
    // (-0.125, -0.40625) of the quad, pixel (48, 116) give or take the nail's rim.
    const Picture finger("swipe_fruit.tex");
    ASSERT_TRUE(finger.Loaded());
    for (std::uint32_t frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(finger.Alpha(frame * 128 + 48, 110), 255u);
        EXPECT_EQ(finger.Alpha(frame * 128 + 20, 116), 0u);
        EXPECT_EQ(finger.Alpha(frame * 128 + 48, 127), 0u);
    }
    // The knob's visible part leaves room for the 74/128 of its width that
    // may not pass the bar's ends.
    const Picture knob("slidero.tex");
    ASSERT_TRUE(knob.Loaded());
    EXPECT_EQ(knob.Alpha(32, 32), 255u);
    EXPECT_EQ(knob.Alpha(10, 32), 0u);
    // The check box's picture is centred, ticked or not.
    const Picture ticked("checked.tex");
    const Picture empty("unchecked.tex");
    ASSERT_TRUE(ticked.Loaded() && empty.Loaded());
    EXPECT_EQ(ticked.Alpha(64, 32), 255u);
    EXPECT_NE(ticked.At(62, 36), empty.At(62, 36));
    EXPECT_EQ(ticked.Alpha(4, 32), 0u);
}

TEST_F(ControlPackTest, TheTextFontHasAGlyphForEveryKeyOnBothPages)
{
    ListScope scope;
    Brimsel::BitmapFont font;
    ASSERT_TRUE(font.Load("fonts/font_zestrel.fnt"));
    KeyboardControl keyboard;
    keyboard.BuildKeys();
    for (int page = 0; page < 2; ++page) {
        for (const KeyboardControl::Key& key : keyboard.GetKeys()) {
            const char* cursor = key.m_label.c_str();
            const std::uint32_t codePoint = DecodeUtf8Char(cursor);
            const Brimsel::BitmapGlyph* glyph = font.FindGlyph(codePoint);
            ASSERT_NE(glyph, nullptr) << key.m_label;
            EXPECT_TRUE(font.HasPage(*glyph)) << key.m_label;
            EXPECT_GT(glyph->width, 0.0f) << key.m_label;
        }
        keyboard.TogglePage();
    }
    // The toggle's two words, and French beyond Latin-1.
    for (std::uint32_t codePoint : {0x30ABu, 0x30BFu, 0x30CAu, 0x3072u, 0x3089u, 0x304Cu, 0x306Au, 0x0153u, 0x2019u})
        EXPECT_NE(font.FindGlyph(codePoint), nullptr) << codePoint;
}

}  // namespace
