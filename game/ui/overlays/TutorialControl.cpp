/*
 * Plays a finger swipe over a menu button, timed by m_hintTimer: below zero it is waiting, from
 * zero to kAnimationEnd it plays, then it returns to kWaiting. AttachToButton and ShowSwipeHint
 * copy what they need from the button and keep no pointer to it. Update works out the finger's
 * position, frame and colour, and Render draws them, so Update has to run first.
 */
#include "game/ui/overlays/TutorialControl.h"

#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMaxStroke = 256.0f;
constexpr float kHover = 20.0f;
constexpr float kFingerSize = 96.0f;

}  // namespace

TutorialControl::TutorialControl()
{
    m_texture = LoadLocalisedTexture("swipe_fruit.tex");
    m_pressTexture = LoadLocalisedTexture("press_indicate.tex");
    m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
}

TutorialControl::~TutorialControl()
{
    m_pressTexture.Reset();
    m_texture.Reset();
}

void TutorialControl::Init()
{
    m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
    Reset();
}

void TutorialControl::TakeStroke(const MenuButton* button)
{
    m_position = button->m_position;
    // The stroke is the button's width less both margins and 10 more: 200 wide with margins of 20
    // gives 150. One over 256 is halved, not capped, so 350 becomes 175.
    m_swipeLength = button->m_baseSize.x - 2.0f * button->m_touchMarginX - 10.0f;
    if (m_swipeLength > kMaxStroke)
        m_swipeLength *= 0.5f;
    // Buttons right of centre get the stroke and the finger picture flipped.
    m_mirrored = m_position.x > 0.0f;
}

void TutorialControl::AttachToButton(const MenuButton* button)
{
    if (!button)
        return;
    TakeStroke(button);
    m_hintTimer = kWaiting;
}

void TutorialControl::ShowSwipeHint(const MenuButton* button)
{
    // A hint already playing is not restarted.
    if (m_hintTimer >= 0.0f)
        return;
    // Without a button the last stroke is kept.
    if (button)
        TakeStroke(button);
    // Brings the hint 9.5 s nearer: -12 becomes -2.5, while -4 stops at 0 so that the fade-in is
    // not cut short.
    m_hintTimer += 9.5f;
    if (m_hintTimer > 0.0f)
        m_hintTimer = 0.0f;
}

void TutorialControl::Update(float dt)
{
    // Far off screen and transparent unless a phase below says otherwise.
    m_fingerPosition = Vector3{-1000.0f, -1000.0f, -1000.0f};
    m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
    m_fingerColour = Colour(0x00000000u);
    if (std::fabs(g_globals.menuSlide) <= 0.99f) {
        // The wait starts over for as long as menuSlide stays within 0.99 of zero.
        m_hintTimer = kWaiting;
    } else if (m_hintTimer < kAnimationEnd) {
        m_hintTimer += dt;
        const float t = m_hintTimer;
        // The stroke itself runs from t = 1.0 to 1.5; the finger stands still at either end before
        // and after.
        const float u = std::clamp(2.0f * (t - 1.0f), 0.0f, 1.0f);
        const float dir = m_mirrored ? -1.0f : 1.0f;
        // Centred on the button: a length of 200 runs from (-100, -15) to (100, 15), and mirroring
        // flips x alone.
        m_fingerPosition = Vector3{dir * m_swipeLength * (u - 0.5f), m_swipeLength * (0.15f * u - 0.075f), 0.0f};
        // Frame 1 is the pressed finger, kept with full alpha from 0.6 to 2.25, where the branch
        // below is empty.
        m_fingerFrame = 1;
        if (t > 0.0f) {
            std::uint32_t alpha = 255;
            if (t < 0.35f) {
                m_fingerFrame = 0;
                alpha = static_cast<std::uint32_t>(t / 0.35f * 255.0f);
                m_fingerPosition.y += kHover;
            } else if (t < 0.6f) {
                m_fingerFrame = 0;
                // Comes down from 20 to 0 in a quarter of a second, ending just as the press
                // begins.
                m_fingerPosition.y += kHover - (t - 0.35f) * 4.0f * kHover;
            } else if (t < 2.25f) {
            } else if (t < kAnimationEnd) {
                m_fingerFrame = 0;
                // Half faded, at 128, when t is 2.5. The value goes negative soon after 2.75, so
                // kAnimationEnd must not lie beyond that.
                alpha = static_cast<std::uint32_t>(255.0f - (t - 2.25f) * 2.0f * 254.0f);
                m_fingerPosition.y += kHover;
            } else {
                m_fingerFrame = 0;
                m_fingerPosition.y += kHover;
                m_hintTimer = kWaiting;
            }
            m_fingerColour = Colour((alpha << 24) | 0x00FFFFFFu);
        }
    }
    Vector3::Add(m_fingerPosition, m_fingerPosition, m_position);
}

void TutorialControl::Render(const Vector3&)
{
    const float t = m_hintTimer;
    if (t <= 0.0f)
        return;
    const float dir = m_mirrored ? -1.0f : 1.0f;
    if (t > 0.6f && t < 2.25f) {
        for (int ring = 0; ring < 4; ++ring) {
            // The fraction runs from 0 to 1 twice a second, and each ring is one further on: at t
            // = 1.25 e is 0.5, 1.5, 2.5 and 3.5, with sides 1, 9, 25 and 49. When it wraps, a ring
            // takes the place of the next larger one, so the growth looks unbroken.
            const float e =
                static_cast<float>(static_cast<int>(t * 2000.0f) % 1000) / 1000.0f + static_cast<float>(ring);
            // Full until e reaches 3, then fading to nothing at 4, where the ring vanishes.
            int alpha = static_cast<int>(std::clamp(255.0f * (4.0f - e), 0.0f, 255.0f));
            // All rings fade in over the first quarter second of the press and out over the last.
            if (t < 0.85f)
                alpha = static_cast<int>(static_cast<float>(alpha) * (t - 0.6f) * 4.0f);
            else if (t > 2.0f)
                alpha = static_cast<int>(static_cast<float>(alpha) * (1.0f - (t - 2.0f) * 4.0f));
            // (2e) x (2e): the rings grow to 64 units as e nears 4.
            const float side = 4.0f * e * e;
            DrawTexturedQuad(m_pressTexture, Vector3{side, side, side}, 0.0f, m_fingerPosition,
                             (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu);
        }
    }
    const float frame = static_cast<float>(m_fingerFrame);
    // A negative width mirrors the picture. The two frames lie side by side, each half the texture
    // wide, and the offset sets the picture beside and above the touch point.
    DrawTexturedQuad(m_texture, Vector3{dir * kFingerSize, kFingerSize, 1.0f}, 0.0f,
                     Vector3{m_fingerPosition.x + 12.0f * dir, m_fingerPosition.y + 39.0f, m_fingerPosition.z},
                     m_fingerColour.argb, 0.5f * frame, 0.5f * frame + 0.5f, 0.0f, 1.0f);
}
