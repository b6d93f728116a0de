/*
 * Runs the fruit buttons a menu screen declares and draws the title bar the screens share.
 * UpdateScreenButtons asks a record without a button whether to show one, and a record with a
 * button whether to dismiss it. ShowButton builds the button, ties its removal callback to the
 * record and hands it to the control list, while DismissButton only starts the removal. The
 * record's m_button carries the state between them and normally stays set until
 * ScreenButton::OnButtonRemoved clears it.
 */
#include "game/ui/screens/BaseScreen.h"

#include "engine/render/ImmediateDrawing.h"
#include "engine/render/ImmediateVertex.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"

#include <array>
#include <cmath>

TextureRef BaseScreen::s_titleTexture;
TextureRef BaseScreen::s_stripTexture;

namespace {

constexpr std::uint32_t kStripColour = 0x80000000u;

ImmediateVertex StripVertex(float x, float y, float u, float v)
{
    ImmediateVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.nz = 1.0f;
    vertex.diffuse = kStripColour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// Each strip is one triangle with its right angle at the origin.
const std::array<ImmediateVertex, 3>& TopStrip()
{
    // Built on the first call and then kept; DrawTitleBar moves the strip through the world
    // transform, so the vertices stay constant.
    static const std::array<ImmediateVertex, 3> strip = {StripVertex(0.0f, 0.0f, 0.0f, 0.0078125f),
                                                         StripVertex(0.0f, 82.0f, 0.0153846f, 1.0f),
                                                         StripVertex(-656.0f, 82.0f, 1.0f, 0.0078125f)};
    return strip;
}

const std::array<ImmediateVertex, 3>& BottomStrip()
{
    static const std::array<ImmediateVertex, 3> strip = {StripVertex(0.0f, 0.0f, 0.0f, 0.0078125f),
                                                         StripVertex(0.0f, -82.0f, 0.0153846f, 1.0f),
                                                         StripVertex(656.0f, -82.0f, 1.0f, 0.0078125f)};
    return strip;
}

}  // namespace

BaseScreen::BaseScreen() { m_layerMask = LayerBit(HUDLayer::LAYER_HUD); }

BaseScreen::~BaseScreen()
{
    BaseScreen::Release();
    m_children.clear();
    // The records go with the screen: no listed button may call back into
    // one. Buttons no longer listed are gone or cut loose already.
    for (ScreenButton& record : m_screenButtons) {
        // The pointer may be stale, because DetachScreenButtons cuts the callback that would have
        // cleared it. It is therefore looked up in the control list before it is followed.
        if (!record.m_button || !g_globals.controlList || !g_globals.controlList->Contains(record.m_button))
            continue;
        record.m_button->m_onRemoved.Clear();
        record.m_button->SetSliceHandler({});
        record.m_button = nullptr;
    }
    m_screenButtons.clear();
}

void BaseScreen::Release()
{
    // Children are only flagged here, not deleted, and the screen forgets their pointers straight
    // away.
    for (HUDControl* child : m_children)
        child->m_removeRequested = true;
    m_children.clear();
    // Outside a full teardown the buttons keep their callbacks, so a later removal still reaches
    // the records.
    if (!g_globals.destroyingControls)
        return;
    for (ScreenButton& record : m_screenButtons) {
        if (!record.m_button)
            continue;
        record.m_button->m_persistent = false;
        record.m_button->m_onRemoved.Clear();
        record.m_onRemoved.Clear();
    }
}

ScreenButton& BaseScreen::AddScreenButton(const ScreenButton& record)
{
    m_screenButtons.push_back(record);
    ScreenButton& kept = m_screenButtons.back();
    // The kept record starts without a button even if the one passed in had one, so the next
    // update asks m_showWhen.
    kept.m_button = nullptr;
    return kept;
}

// Flags the shown buttons for removal and silences both callbacks. OnButtonRemoved then no longer
// runs, so m_button keeps its old value and must not be followed once the button is deleted.
void BaseScreen::DetachScreenButtons()
{
    for (ScreenButton& record : m_screenButtons) {
        if (!record.m_button)
            continue;
        record.m_button->m_removeRequested = true;
        record.m_button->m_onRemoved.Clear();
        record.m_onRemoved.Clear();
    }
}

void BaseScreen::ShowButton(ScreenButton& record)
{
    auto* button =
        new MenuButton(record.m_texture, record.m_position, record.m_onClick, record.m_fruitType, record.m_size, {});
    // A z of 0 means no extra factor. Otherwise both factors multiply: z 1.5 with m_scale 0.8
    // gives 1.2 times the base size. The entity below takes m_scale alone.
    if (record.m_size.z != 0.0f)
        Vector3::Scale(button->m_baseSize, button->m_baseSize, record.m_size.z);
    Vector3::Scale(button->m_baseSize, button->m_baseSize, record.m_scale);
    button->m_onRemoved =
        ControlRemovedDelegate::Callee<ScreenButton>(&record, &ScreenButton::OnButtonRemoved).ToDelegate();
    if (MenuEntity* entity = button->m_ownedEntity) {
        Vector3::Scale(entity->Scale(), entity->Scale(), record.m_scale);
        // The spin's z only switches the half spin on and is not passed along. The absolute values
        // keep x 1 and y -1 from cancelling out to "no spin".
        if (!entity->IsBomb() && record.m_spin.z != 0.0f)
            entity->InitHalfSpin(std::fabs(record.m_spin.x) + std::fabs(record.m_spin.y) > 0.0f,
                                 Vector3{record.m_spin.x, record.m_spin.y, 0.0f});
    }
    record.m_button = button;
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    // Records with a negative fruit type, the default, do not get the swipe hint.
    if (record.m_fruitType >= 0 && g_globals.tutorialControl)
        g_globals.tutorialControl->AttachToButton(button);
    // The first answer is asked with a negative frame time and ignored.
    record.m_hideWhen.Invoke(button, -1.0f, &record);
}

// Needs a record whose button is set, which UpdateScreenButtons has checked. A fruit goes by way
// of a simulated slice; a bomb or a button without an entity is flagged for removal directly, and
// OnClick is not run for it.
void BaseScreen::DismissButton(ScreenButton& record)
{
    MenuButton* button = record.m_button;
    MenuEntity* entity = button->m_ownedEntity;
    if (entity && !entity->IsBomb()) {
        // Counts as sliced at the button's next update, which then fires
        // the record's OnClick and pops out without scattering.
        entity->SetSplit();
        entity->SecondHalfVelocity() = Vector3{1.0f, 1.0f, 1.0f};
        button->m_scatterOnSlice = false;
        // Replaces the slice handler the button had, so this slice ends in the record's own
        // OnClick.
        button->SetSliceHandler(
            Brimsel::Delegate0<void>::Callee<ScreenButton>(&record, &ScreenButton::OnClick).ToDelegate());
    } else {
        button->m_removeRequested = true;
    }
}

void BaseScreen::UpdateScreenButtons(float dt)
{
    // A record gets at most one of the two questions per update. After a dismissal the button is
    // still set until its removal, so m_hideWhen can be asked again and DismissButton can run more
    // than once.
    for (ScreenButton& record : m_screenButtons) {
        if (!record.m_button) {
            if (record.m_showWhen.Invoke(dt))
                ShowButton(record);
        } else if (record.m_hideWhen.Invoke(record.m_button, dt, &record)) {
            DismissButton(record);
        }
    }
}

void BaseScreen::DrawTitleBar(const TextureRef& title, float slide, const Vector3& titlePosition)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    if (s_stripTexture)
        s_stripTexture->Bind();
    // At slide 0 the strip starts at the top edge and lies wholly above it; at 1 it has come down
    // 48 units. The bottom strip mirrors this with 55 units.
    SetQuadWorld(Vector3{1.0f, 1.0f, 1.0f}, 0.0f, Vector3{width * 0.5f, height * 0.5f - 48.0f * slide, 0.0f});
    DrawTriangleList(TopStrip().data(), 3, nullptr);
    SetQuadWorld(Vector3{1.0f, 1.0f, 1.0f}, 0.0f, Vector3{-width * 0.5f, 55.0f * slide - height * 0.5f, 0.0f});
    DrawTriangleList(BottomStrip().data(), 3, nullptr);
    if (s_stripTexture)
        s_stripTexture->Unbind();
    // The logo travels the same 48 units as the top strip, so the two move as one.
    DrawTexturedQuad(s_titleTexture, Vector3{170.0f, 85.0f, 1.0f}, 0.0f,
                     Vector3{width * 0.5f - 66.0f, height * 0.5f - 26.0f + 48.0f * (1.0f - slide), 0.0f}, 0xFFFFFFFFu);
    // The title is optional. Its quad is half the texture's size after adding one pixel, so a
    // width of 255 gives 128 units. At slide 0.25 it sits 41.25 units below its final place.
    if (title) {
        // Depth 1, not 0: the quad is as flat either way, but a zero scale
        // would leave its normals nothing to light.
        DrawTexturedQuad(
            title, Vector3{(TextureWidth(title) + 1.0f) * 0.5f, (TextureHeight(title) + 1.0f) * 0.5f, 1.0f}, 0.0f,
            Vector3{titlePosition.x, titlePosition.y - 55.0f * (1.0f - slide), titlePosition.z}, 0xFFFFFFFFu);
    }
}

void BaseScreen::LoadTextures()
{
    // Loads only what is missing, so repeated calls keep the textures already shared.
    if (!s_titleTexture)
        s_titleTexture = LoadLocalisedTexture("sml_title.tex");
    if (!s_stripTexture)
        s_stripTexture = LoadLocalisedTexture("blurry_backing.tex");
}

void BaseScreen::UnloadTextures()
{
    s_titleTexture.Reset();
    s_stripTexture.Reset();
}
