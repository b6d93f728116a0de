/*
 * Slides three localised pictures and a version line in on one eased value, m_slide, and out again
 * by running it back to zero. Update steps through the states: the back bomb is added once the
 * slide has arrived, and its callback, OnBack, starts the way out. The pictures are statics shared
 * between visits and stay loaded until UnloadTextures; Release drops only the screen's own
 * reference.
 */
#include "game/menus/dojo/AboutScreen.h"

#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/QuadDrawing.h"

namespace {

TextureRef s_haikus;
TextureRef s_credits;
TextureRef s_mentor;
bool s_loaded = false;
// Places worked out on the first draw and kept for the run.
bool s_placed = false;
float s_haikusFrom = 0.0f;
float s_creditsFrom = 0.0f;
float s_creditsTo = 0.0f;
float s_mentorFrom = 0.0f;
float s_labelWidth = 0.0f;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kVersionColour = 0xFF745D3Cu;

Vector3 HalfPlusOne(const TextureRef& texture)
{
    return Vector3{TextureWidth(texture) * 0.5f + 1.0f, TextureHeight(texture) * 0.5f + 1.0f, 1.0f};
}

}  // namespace

AboutScreen::AboutScreen(HUDControl* parent) : m_parent(parent)
{
    // Has to come first, as the texture and the size below are taken from the loaded picture.
    LoadTextures();
    m_texture = s_haikus;
    m_size = HalfPlusOne(s_haikus);
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

AboutScreen::~AboutScreen() { AboutScreen::Release(); }

void AboutScreen::LoadTextures()
{
    if (s_loaded)
        return;
    s_haikus = LoadLocalisedTexture("haikus.tex");
    s_credits = LoadLocalisedTexture("credits.tex");
    s_mentor = LoadLocalisedTexture("mentor.tex");
    s_loaded = true;
}

void AboutScreen::UnloadTextures()
{
    s_haikus.Reset();
    s_credits.Reset();
    s_mentor.Reset();
    s_loaded = false;
}

void AboutScreen::Release()
{
    m_texture.Reset();
    m_slide = 0.0f;
}

void AboutScreen::OnBack()
{
    m_state = ABOUT_BACK;
    DropBackBomb(m_backButton);
}

void AboutScreen::Update(float)
{
    switch (m_state) {
    case ABOUT_SLIDE_IN:
        // Moves an eighth of the remaining way per update, whatever the frame time. The gap
        // shrinks by 0.875 each time, so from zero it takes 52 updates to pass 0.999; the value
        // then snaps to 1.
        m_slide += (1.0f - m_slide) * 0.125f;
        if (m_slide > 0.999f) {
            m_slide = 1.0f;
            m_backButton =
                AddBackBomb(Vector3{185.0f, -106.0f, 0.0f},
                            ButtonDelegate::Callee<AboutScreen>(this, &AboutScreen::OnBack).ToDelegate(), 0.825f, true);
            m_state = ABOUT_SHOWN;
        }
        break;
    case ABOUT_BACK:
        // Faster than the way in: from 1 it falls below 0.001 after 25 updates. Only then is the
        // parent reset and this screen given up for removal.
        m_slide *= 0.75f;
        if (m_slide < 0.001f) {
            if (m_parent)
                m_parent->Reset();
            m_removeRequested = true;
        }
        break;
    default: break;
    }
}

void AboutScreen::Render(const Vector3&)
{
    const float height = GetVirtualScreenHeight();
    const char* label = LookupString(157);
    // The main font has to be there by the first draw, or the label width stays zero for the run.
    if (!s_placed) {
        s_haikusFrom = TextureHeight(s_haikus) * 0.5f + 160.0f;
        // The credits start below the bottom edge and rise, while the haikus come down from above
        // and the mentor comes in from the right.
        s_creditsFrom = -height * 0.5f - TextureHeight(s_credits) * 0.25f;
        s_creditsTo = 64.0f - height * 0.5f;
        s_mentorFrom = TextureWidth(s_mentor) * 0.5f + 240.0f;
        if (g_globals.mainFont)
            s_labelWidth = g_globals.mainFont->MeasureLine(Utf8Iterator(label), 0.0f, nullptr);
        s_placed = true;
    }
    if (s_haikus) {
        // Goes in a straight line from the start place to 63. A picture 200 high starts at 260 and
        // is at 161.5 when the slide is 0.5.
        const float y = s_haikusFrom - (s_haikusFrom - 63.0f) * m_slide;
        DrawTexturedQuad(s_haikus, HalfPlusOne(s_haikus), 0.0f, Vector3{-50.0f, y, 0.0f}, kWhite);
        if (Brimsel::BitmapFont* font = g_globals.mainFont) {
            font->DrawText(Utf8Iterator(label), Vector3{-200.0f, y + 87.0f, 0.0f}, kVersionColour, 14.0f, 1, 0.0f, 0.0f,
                           nullptr, 0.0f);
            // Starts where the label ends: its width was measured at unit scale, hence the factor
            // 14, the drawing scale. Both texts hang on y and so travel with the haikus.
            font->DrawText(Utf8Iterator(ScreenServices::GetInstance().GetVersionText()),
                           Vector3{s_labelWidth * 14.0f - 200.0f, y + 87.0f, 0.0f}, kVersionColour, 14.0f, 1, 0.0f,
                           0.0f, nullptr, 0.0f);
        }
    }
    if (s_credits)
        DrawTexturedQuad(s_credits, HalfPlusOne(s_credits), 0.0f,
                         Vector3{-50.0f, s_creditsFrom - (s_creditsFrom - s_creditsTo) * m_slide, 0.0f}, kWhite);
    if (s_mentor)
        DrawTexturedQuad(s_mentor, HalfPlusOne(s_mentor), 0.0f,
                         Vector3{s_mentorFrom - (s_mentorFrom - 155.0f) * m_slide, 56.0f, 0.0f}, kWhite);
}
