/*
 * Runs a menu button through its life: Setup creates the fruit or bomb or sizes a plain quad,
 * Update advances pop, touch and decorations, and Render draws backing and label in separate
 * passes. While m_fruit is set the button grows to full size; once it is null, UpdateEntity
 * shrinks the button and requests its removal. m_ownedEntity keeps the entity reachable after
 * that, until OnEntityGone, Release or RequestClose clears it. The ratio of m_size to m_baseSize
 * is the common scale that entity, badge and decorations follow.
 */
#include "game/ui/buttons/MenuButton.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/render/ImmediateDrawing.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/shared/TouchQueries.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"

#include <algorithm>
#include <cmath>

TextureRef MenuButton::s_scratchTexture;
TextureRef MenuButton::s_blurryBackingTexture;
TextureRef MenuButton::s_newItemTexture;

namespace {

// The pop runs through a quarter turn in 0.15 s; the table's value at the
// end of it is a hair below 1, so sizes are divided by it.
constexpr float kPopSpeed = 109199.99f;
constexpr float kSineAtFullPop = 0.9999988f;
constexpr float kBackingDepth = -5500.0f;
constexpr float kHeldDepth = -5.0f;

int ClampByte(int value) { return std::clamp(value, 0, 255); }

// Alpha is clamped before the shift: 256 moved up 24 bits would fall out of the word and leave the
// quad transparent.
std::uint32_t WithAlpha(Colour colour, int alpha)
{
    return (colour.argb & 0x00FFFFFFu) | (static_cast<std::uint32_t>(ClampByte(alpha)) << 24);
}

Vector3 Scaled(const Vector3& v, float s) { return Vector3{v.x * s, v.y * s, v.z * s}; }

}  // namespace

MenuButton::MenuButton(const TextureRef& label, const Vector3& position, const ButtonDelegate& onSlice, int fruitType,
                       const Vector3& size, const ButtonDelegate& onTouch)
{
    m_texture = label;
    Setup(position, onSlice, fruitType, size, onTouch);
}

MenuButton::MenuButton(const char* labelFile, const Vector3& position, const ButtonDelegate& onSlice, int fruitType,
                       const Vector3& size, const ButtonDelegate& onTouch)
{
    m_texture = LoadLocalisedTexture(labelFile);
    Setup(position, onSlice, fruitType, size, onTouch);
}

// The qualified call states that virtual dispatch goes no further than this class during
// destruction. Release leaves its pointers null, so an earlier call does no harm.
MenuButton::~MenuButton() { MenuButton::Release(); }

void MenuButton::Setup(const Vector3& position, const ButtonDelegate& onSlice, int fruitType, const Vector3& size,
                       const ButtonDelegate& onTouch)
{
    m_position = position;
    m_fruitType = fruitType;
    m_onSlice = onSlice;
    m_onTouch = onTouch;
    m_persistent = false;
    // Only x and y count: a size of (0, 0, z) is treated as not given.
    m_sizeGiven = std::fabs(size.x) + std::fabs(size.y) > 0.0f;
    // An entity button pops up from zero. A plain button with a given size takes it in its first
    // Update.
    m_size = Vector3{};
    m_angle = 0.0f;
    m_baseSize = size;

    MenuEntity* entity = nullptr;
    if (fruitType >= 0) {
        m_backingMirrored = GlobalRandom.NextInt(2) != 0;
        m_spinRate = GlobalRandom.NextFloat(4.0f) + 8.0f;
        if (GlobalRandom.NextInt(2) == 0)
            m_spinRate = -m_spinRate;
        m_layerMask = LayerBit(HUDLayer::LAYER_BACKDROP);
        // Without a world the entity stays null, and the first UpdateEntity requests the button's
        // removal.
        if (MenuWorld* world = MenuWorld::GetInstance()) {
            if (fruitType < world->GetFruitCount()) {
                entity = world->CreateMenuFruit(this, fruitType, position);
                // An entity scale of 0.5 gives a base size of 100.
                if (entity && !m_sizeGiven)
                    m_baseSize = Scaled(entity->Scale(), 200.0f);
            } else {
                // The bomb is handed the slice action because UpdateEntity invokes m_onSlice only
                // for a split fruit.
                entity = world->CreateMenuBomb(this, onSlice, position);
                if (!m_sizeGiven) {
                    const float side = 2.0f * g_globals.bombSize;
                    m_baseSize = Vector3{side, side, side};
                }
            }
        }
        m_fruit = entity;
    } else if (!m_sizeGiven) {
        // One unit is added to each side, so a 128 by 64 texture gives 129 by 65.
        m_baseSize = Vector3{TextureWidth(m_texture) + 1.0f, TextureHeight(m_texture) + 1.0f, size.z};
        m_size = m_baseSize;
    }
    m_ownedEntity = entity;
    // A zero x tells UpdateEntity that the entity's full scale has not been recorded yet.
    m_fruitScale = Vector3{};
    m_badgeAnchor = Vector3{0.85f, 0.85f, 0.0f};
    m_popAngle = 0;
}

void MenuButton::Release()
{
    // The entity can outlive the button, so it is detached before the pointer to it is dropped.
    if (m_ownedEntity) {
        m_ownedEntity->DetachFromButton();
        m_ownedEntity = nullptr;
    }
    m_fruit = nullptr;
    m_labelMesh.reset();
    m_labelShadowMesh.reset();
    RemoveDecorations();
    m_texture.Reset();
}

// Clearing m_fruit also starts the shrink in the next UpdateEntity, so a button whose entity
// vanishes closes itself.
void MenuButton::OnEntityGone(const MenuEntity* entity)
{
    if (m_fruit == entity)
        m_fruit = nullptr;
    if (m_ownedEntity == entity)
        m_ownedEntity = nullptr;
}

// Render leaves the mask on the screen layer, so it is put back here for the backing to be drawn
// again in the next frame.
void MenuButton::PreRender(float)
{
    if (!IsPlain())
        m_layerMask = LayerBit(HUDLayer::LAYER_BACKDROP);
}

// A negative timer means no badge. Showing a badge that is already on does not restart its
// bobbing.
void MenuButton::SetNewItemBadge(bool show)
{
    if (show && m_badgeTimer < 0.0f)
        m_badgeTimer = 0.0f;
    else if (!show && m_badgeTimer >= 0.0f)
        m_badgeTimer = -1.0f;
}

// The full angle 16380 gives table entry 1023, one short of the quarter turn at 1024. The division
// brings that entry up to a scale of 1.
float MenuButton::PopScale() const { return SineTable[static_cast<std::size_t>(m_popAngle >> 4)] / kSineAtFullPop; }

void MenuButton::Update(float dt)
{
    if (m_badgeTimer >= 0.0f)
        m_badgeTimer += 2.0f * dt;
    // This runs before the size changes below, so decorations use the size left by the previous
    // update.
    UpdateDecorations(dt);
    if (!IsPlain())
        UpdateEntity(dt);
    if (m_touchEnabled)
        UpdateTouch();
    else if (IsPlain())
        m_size = m_baseSize;
    m_backingWidth = m_size.x * 1.125f * m_backingScale;
}

// Advances the pop and watches the entity. The two blocks are not exclusive: when the first clears
// m_fruit, the second starts the shrink in the same update.
void MenuButton::UpdateEntity(float dt)
{
    if (dt > 0.0f) {
        m_angle += dt * m_spinRate;
        if (m_angle < 0.0f)
            m_angle += 360.0f;
    }
    if (m_fruit) {
        MenuEntity& entity = *m_fruit;
        // The first pass stores the full scale and hides the entity; later passes scale it with
        // the button, so half the base width means half the scale.
        if (m_fruitScale.x == 0.0f) {
            m_fruitScale = entity.Scale();
            entity.Scale() = Vector3{};
        } else {
            entity.Scale() = Scaled(m_fruitScale, m_size.x / m_baseSize.x);
        }
        entity.Position() = m_position;
        if (!entity.IsBomb()) {
            entity.SecondHalfPosition() = m_position;
            if (entity.IsSplit()) {
                Vector3 apart;
                Vector3::Subtract(apart, entity.Velocity(), entity.SecondHalfVelocity());
                // Only halves that move apart fire the action. A split without such motion still
                // ends the button, as m_fruit is cleared below.
                if (apart.LengthSquared() > 0.001f) {
                    m_onSlice.Invoke();
                    if (g_globals.tutorialControl)
                        g_globals.tutorialControl->m_hintTimer = -10.0f;
                    // The slice action may have cleared m_fruit through OnEntityGone or
                    // RequestClose, so it is tested again and the entity reference is not used
                    // from here on.
                    if (m_fruit) {
                        // The slice may come in the middle of the pop, so the entity gets its full
                        // scale back.
                        m_fruit->Scale() = m_fruitScale;
                        if (m_ownedEntity && !m_ownedEntity->IsBomb() && m_ownedEntity->Velocity().x == 0.0f &&
                            m_ownedEntity->Velocity().y == 0.0f)
                            m_ownedEntity->SetScattered();
                    }
                    if (m_scatterOnSlice && MenuWorld::GetInstance())
                        MenuWorld::GetInstance()->ScatterFruitAndBombs();
                }
                m_fruit = nullptr;
            }
        } else {
            m_position.z = kHeldDepth;
            // This must follow the copy of m_position above, or the bomb would take the button's
            // depth from the previous update.
            entity.Position().z = 0.0f;
            // No action is invoked here, as the bomb received it when it was created.
            if (entity.IsHit()) {
                entity.Scale() = m_fruitScale;
                m_fruit = nullptr;
            }
        }
        if (m_popAngle < kFullPopAngle) {
            // The cap keeps the table index within the quarter turn. After 0.05 s the angle is
            // about 5460, a third of the way, and its sine gives about half the full size.
            m_popAngle = static_cast<int>(
                std::min(static_cast<float>(m_popAngle) + dt * kPopSpeed, static_cast<float>(kFullPopAngle)));
            m_size = Scaled(m_baseSize, PopScale());
        } else {
            m_size = m_baseSize;
        }
    }
    if (!m_fruit) {
        // An owned entity still at rest shrinks with the button; one that is already moving keeps
        // its scale.
        if (m_ownedEntity && m_ownedEntity->Velocity().x == 0.0f && m_ownedEntity->Velocity().y == 0.0f) {
            if (!m_ownedEntity->IsBomb())
                m_ownedEntity->SetScattered();
            m_ownedEntity->Scale() = Scaled(m_fruitScale, m_size.x / m_baseSize.x);
        }
        m_popAngle += static_cast<int>(dt * -kPopSpeed);
        if (m_popAngle <= 0) {
            // The angle is brought back to zero before PopScale, which would otherwise index the
            // table with a negative number.
            m_popAngle = 0;
            m_removeRequested = true;
        }
        m_position.z = kHeldDepth;
        m_size = Scaled(m_baseSize, PopScale());
    }
}

// The base size is used, so neither the pop nor the press feedback moves the bounds: a width of
// 100 with margin 5 reaches 55 to each side, edges included.
bool MenuButton::TouchRectHolds(float x, float y) const
{
    const float halfWidth = m_baseSize.x * 0.5f + m_touchMarginX;
    const float halfHeight = m_baseSize.y * 0.5f + m_touchMarginY;
    return x >= m_position.x - halfWidth && x <= m_position.x + halfWidth && y >= m_position.y - halfHeight &&
        y <= m_position.y + halfHeight;
}

void MenuButton::TrackTouch() { m_touchPoint = GetTouchPoint(m_touchIndex); }

// Follows one touch from press to release. m_touchIndex is -1 while none is followed, and
// m_touchPoint holds its last known place.
void MenuButton::UpdateTouch()
{
    if (g_globals.backRequested && m_backKey) {
        // Hitting the entity lets UpdateEntity notice the result, so the back key ends the same
        // way as a slice.
        if (m_fruit)
            m_fruit->HitFromLeft();
        else
            Activate();
    }
    const float halfWidth = m_baseSize.x * 0.5f + m_touchMarginX;
    const float halfHeight = m_baseSize.y * 0.5f + m_touchMarginY;
    if (m_touchIndex < 0) {
        m_touchIndex = FindTouchInRect(-1, m_position.x - halfWidth, m_position.x + halfWidth,
                                       m_position.y - halfHeight, m_position.y + halfHeight);
        // Only a touch pressed in this frame is taken, so a finger that slides in from outside
        // does not trigger the button.
        if (m_touchIndex >= 0 && GetTouchState(m_touchIndex) != 2)
            m_touchIndex = -1;
        if (m_touchIndex >= 0) {
            // Copied at the press too, so a release in the next frame is
            // judged by where this touch was, not by an older one.
            TrackTouch();
            // Without m_tapFires a plain button acts at the press; its release then invokes only
            // m_onTouch.
            if (!m_tapFires && IsPlain())
                m_onSlice.Invoke();
        }
        // Restores the full size that a finished press may have left at 0.95.
        if (IsPlain())
            m_size = m_baseSize;
        return;
    }
    if (GetTouchState(m_touchIndex) == 0) {
        m_touchIndex = -1;
        // The release is judged by the place stored in the last frame of the touch, so sliding off
        // before letting go cancels the tap.
        if (TouchRectHolds(m_touchPoint.x, m_touchPoint.y))
            Activate();
        return;
    }
    TrackTouch();
    // The size of an entity button belongs to the pop, so press feedback must not touch it.
    if (!IsPlain())
        return;
    const bool inside = TouchRectHolds(m_touchPoint.x, m_touchPoint.y);
    if (m_pressFeedback)
        m_size = inside ? Scaled(m_baseSize, 0.95f) : m_baseSize;
    // A button that acts at the press lets go of a touch that leaves it. One that acts on release
    // keeps it, so the finger can slide back in.
    if (!inside && !m_tapFires)
        m_touchIndex = -1;
}

void MenuButton::Activate()
{
    if (IsPlain() && m_tapFires)
        m_onSlice.Invoke();
    else if (m_fruit && g_globals.tutorialControl)
        g_globals.tutorialControl->ShowSwipeHint(this);
    // Read after m_onSlice has run, so that action must not destroy the button.
    m_onTouch.Invoke();
}

bool MenuButton::RequestClose()
{
    if (MenuEntity* entity = m_ownedEntity ? m_ownedEntity : m_fruit) {
        // Both pointers are cleared before Leave, so a call back into OnEntityGone finds nothing
        // left to clear.
        m_fruit = nullptr;
        m_ownedEntity = nullptr;
        entity->Leave();
    }
    // A locked button is not removed here, but one that held an entity still shrinks away through
    // UpdateEntity.
    if (m_locked)
        return false;
    m_removeRequested = true;
    return true;
}

void MenuButton::Render(const Vector3& tint)
{
    // The full angle gives 256, which the clamp brings to 255; half the angle gives 128.
    const int popAlpha = IsPlain() ? 255 : ClampByte(m_popAngle * 256 / kFullPopAngle);
    if (m_layerMask == LayerBit(HUDLayer::LAYER_BACKDROP)) {
        // The first call in a frame draws only the backing and moves the button to the screen
        // layer, where the next call draws the rest.
        m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
        if (s_scratchTexture) {
            const float w = m_backingWidth;
            const float mirror = m_backingMirrored ? -1.0f : 1.0f;
            DrawTexturedQuad(s_scratchTexture, Vector3{mirror * w, w, w}, 0.0f,
                             Vector3{m_position.x, m_position.y, kBackingDepth},
                             WithAlpha(Colour::FromFloatRGB(tint.x, tint.y, tint.z), popAlpha));
        }
        return;
    }
    if (m_texture) {
        // A plain button is drawn at half brightness while its size differs from the base size or
        // touch is disabled.
        const bool pressed = !(m_size.Equals(m_baseSize)) || !m_touchEnabled;
        const float f = IsPlain() && pressed ? 0.5f : 1.0f;
        const Vector3 factors{f * tint.x, f * tint.y, f * tint.z};
        Colour colour = Colour::FromTintedARGB(factors, m_colour.argb);
        // The button's own alpha is multiplied by the pop's: 128 and 128 give 64.
        colour = Colour(WithAlpha(
            colour, static_cast<int>(static_cast<float>(m_colour.GetAlpha()) * static_cast<float>(popAlpha) / 255.0f)));
        // Any label colour except opaque white replaces the whole result, including tint, dimming
        // and pop alpha.
        if (m_labelColour.argb != 0xFFFFFFFFu)
            colour = m_labelColour;
        DrawTexturedQuad(m_texture, m_size, m_angle, m_position, colour.argb, m_uvMin.x, m_uvMax.x, m_uvMin.y,
                         m_uvMax.y);
    }
    if (m_badgeTimer >= 0.0f && s_newItemTexture) {
        const float r = m_size.x / m_baseSize.x;
        // The timer gains 2 per second and the absolute sine repeats every 180 degrees, so the
        // badge rises up to 6 units twice a second.
        const float bob = std::fabs(SinAngle16(Angle16FromDegrees(m_badgeTimer * 180.0f)));
        // On a base width of 100, an anchor of 0.85 puts the badge 42.5 right of the centre at
        // full size.
        const Vector3 at{m_position.x + r * m_badgeAnchor.x * m_baseSize.x * 0.5f,
                         m_position.y + r * (m_badgeAnchor.y * m_baseSize.y * 0.5f + 6.0f * bob), m_position.z};
        const float grey = m_touchEnabled ? 1.0f : 128.0f / 255.0f;
        DrawTexturedQuad(s_newItemTexture, Vector3{64.0f * r, 32.0f * r, 1.0f}, 0.0f, at,
                         WithAlpha(Colour::FromFloatRGB(grey * tint.x, grey * tint.y, grey * tint.z), popAlpha));
    }
    if (m_labelMesh) {
        const int flags = m_angle == 0.0f ? 15 : 5;
        // A turned label is drawn twice, half a turn apart; an upright one is drawn once.
        const int turns = m_angle == 0.0f ? 1 : 2;
        for (int turn = 0; turn < turns; ++turn) {
            const float angle = m_angle + 180.0f * static_cast<float>(turn);
            // The shadow goes first so that the label covers it.
            if (m_labelShadowMesh)
                m_labelShadowMesh->Draw(flags, m_position, m_labelTextSize * 0.96f, angle);
            m_labelMesh->Draw(flags, m_position, m_labelTextSize, angle);
        }
    }
}

// The new control is handed to the control list, while m_decorations keeps a bare pointer. The
// removal callback erases that record before the pointer can be used again.
void MenuButton::AddDecoration(const TextureRef& texture, const float* uv, float angle, float spinRate,
                               const Vector3& offset, const Vector3& size, Colour colour, int layerMask)
{
    auto* decoration = new HUDControl3d;
    decoration->m_texture = texture;
    decoration->m_angle = angle;
    decoration->m_colour = colour;
    decoration->m_layerMask = layerMask;
    if (uv) {
        decoration->m_uvMin = Vector2{uv[0], uv[1]};
        decoration->m_uvMax = Vector2{uv[2], uv[3]};
    }
    decoration->m_position = m_position;
    Vector3 recorded = size;
    // For example, the whole of a 64 by 32 texture with size.z at 0 gives 32 by 16.
    if (size.x == 0.0f && size.y == 0.0f) {
        const float scale = size.z != 0.0f ? size.z : 1.0f;
        recorded = Vector3{
            std::fabs(decoration->m_uvMax.x - decoration->m_uvMin.x) * TextureWidth(texture) * 0.5f * scale,
            std::fabs(decoration->m_uvMax.y - decoration->m_uvMin.y) * TextureHeight(texture) * 0.5f * scale, 1.0f};
    }
    decoration->m_size = recorded;
    decoration->m_onRemoved =
        ControlRemovedDelegate::Callee<MenuButton>(this, &MenuButton::OnDecorationRemoved).ToDelegate();
    if (g_globals.controlList)
        g_globals.controlList->Add(decoration);
    m_decorations.push_back(Decoration{decoration, spinRate, recorded, offset});
}

void MenuButton::UpdateDecorations(float dt)
{
    // A zero base width gives scale 0 instead of a division by zero.
    const float r = m_baseSize.x != 0.0f ? m_size.x / m_baseSize.x : 0.0f;
    for (Decoration& decoration : m_decorations) {
        decoration.control->m_angle += decoration.spinRate * dt;
        decoration.control->m_position =
            Vector3{m_position.x + decoration.offset.x * r, m_position.y + decoration.offset.y * r,
                    m_position.z + decoration.offset.z * r};
        decoration.control->m_size = Scaled(decoration.size, r);
    }
}

void MenuButton::OnDecorationRemoved(HUDControl* control)
{
    m_decorations.remove_if([control](const Decoration& decoration) { return decoration.control == control; });
}

void MenuButton::RemoveDecorations()
{
    for (Decoration& decoration : m_decorations) {
        // The callback is cleared first, as the control may be removed after this button is gone.
        decoration.control->m_onRemoved.Clear();
        decoration.control->m_removeRequested = true;
    }
    m_decorations.clear();
}

void MenuButton::SetLabel(const char* text, Colour a, Colour b, float radius, float textSize, bool shadow)
{
    // The old meshes go before the checks, so a null text removes the label.
    m_labelMesh.reset();
    m_labelShadowMesh.reset();
    if (!text || !g_globals.mainFont)
        return;
    m_labelMesh = std::make_unique<Brimsel::TextMesh>();
    m_labelMesh->Build(g_globals.mainFont, Utf8Iterator(text), a);
    // Only bent text gets the gradient from a to b and back; straight text uses a alone.
    if (radius > 0.0f) {
        const Colour gradient[] = {a, b, a};
        m_labelMesh->ApplyGradient(gradient, 3);
        m_labelMesh->BendAroundCircle(radius);
    }
    m_labelTextSize = textSize;
    if (shadow) {
        m_labelShadowMesh = std::make_unique<Brimsel::TextMesh>();
        m_labelShadowMesh->Build(g_globals.mainFont, Utf8Iterator(text), Colour(0x50000000u));
        // The shadow is bent by the same radius so that its letters stay under the label's.
        if (radius > 0.0f)
            m_labelShadowMesh->BendAroundCircle(radius);
    }
}

// The language is read at load time, so after a change of language these textures stay as they are
// until this is called again.
void MenuButton::LoadTextures()
{
    s_scratchTexture = LoadLocalisedTexture("scratchs.tex");
    s_blurryBackingTexture = LoadLocalisedTexture("blurry_backing.tex");
    s_newItemTexture = LoadLocalisedTexture("new_item.tex");
}

void MenuButton::UnloadTextures()
{
    s_scratchTexture.Reset();
    s_blurryBackingTexture.Reset();
    s_newItemTexture.Reset();
}
