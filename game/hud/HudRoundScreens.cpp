/*
 * Builds the controls of a round and passes the game's calls on to them. All of them live in
 * g_globals.controlList, which CreateControls makes on first use and DestroyControls deletes; in
 * between, the forwarding methods do nothing, or return a neutral value, when there is no list.
 * The popup service works on the pool that MissControl keeps, and InstallHud puts the three static
 * services in place or removes them.
 */
#include "game/hud/HudRoundScreens.h"

#include "game/hud/HudPowerService.h"
#include "game/hud/MissControl.h"
#include "game/hud/ScoreControl.h"
#include "game/hud/SpeedControl.h"
#include "game/hud/TimeControl.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/ControlList.h"

#include <array>

namespace {

constexpr float kClockStart = 90.9f;

// The three crosses, left to right: x and y in from the top-right corner,
// angle in degrees and scale.
struct CrossPlace {
    float x, y, angle, scale;
};
constexpr std::array<CrossPlace, 3> kCrosses = {
    {{79.0f, 10.0f, -5.0f, 0.75f}, {52.0f, 13.0f, 5.0f, 1.0f}, {20.0f, 18.0f, 10.0f, 1.2f}}};

HudRoundScreens g_hudScreens;
HudPopupService g_hudPopups;
HudPowerService g_hudPowers;

ControlList* List() { return g_globals.controlList; }

// A popup's removal handler takes the popup; the list's takes any control.
struct PopupRemovedRelay {
    Brimsel::Delegate1<void, MissControl*> handler;
    void Relay(HUDControl* control) { handler.Invoke(static_cast<MissControl*>(control)); }
};
// One relay for each pool slot, in static storage, because a popup's removal delegate holds the
// relay's address for as long as it is set.
std::array<PopupRemovedRelay, MissControl::kPopupCount> g_relays;

// Tells the wave manager that the meter is gone, so that it does not go on using a removed
// control.
void ForgetMeter(HUDControl* control) { WaveManager::GetInstance().OnMeterControlClosed(control); }

}  // namespace

void HudRoundScreens::CreateControls()
{
    if (g_globals.controlList == nullptr)
        g_globals.controlList = new ControlList;
    ControlList& list = *g_globals.controlList;
    // Clears the controls of an earlier round, so calling this again rebuilds the set instead of
    // adding a second one.
    list.DestroyAll();

    for (std::size_t i = 0; i < kCrosses.size(); ++i) {
        const CrossPlace& place = kCrosses[i];
        auto* cross = new MissControl;
        cross->m_visible = true;
        // Table offsets are scaled by 0.65 and counted left and down from the top-right anchor,
        // with 4 more units down. The first cross lands at x -51.35, y -10.5, and its size is 32 *
        // 0.75 * 0.65 = 15.6.
        cross->m_position = Vector3{-0.65f * place.x, -0.65f * place.y - 4.0f, 50.0f};
        cross->m_anchor = Vector3{0.5f, 0.5f, 0.0f};
        const float size = 32.0f * place.scale * 0.65f;
        cross->m_size = Vector3{size, size, size};
        cross->m_angle = -place.angle;
        // Follows the table order, so 0 is the leftmost and smallest cross.
        cross->m_missIndex = static_cast<std::uint8_t>(i);
        cross->m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
        list.Add(cross);
    }
    MissControl::CreatePopupPool(list);

    auto* score = new ScoreControl;
    score->m_texture = LoadLocalisedTexture("hud_fruit.tex");
    score->m_scoreLabelTexture = LoadLocalisedTexture("score.tex");
    score->m_newBestTexture = LoadLocalisedTexture("new_best_score.tex");
    list.Add(score);

    auto* clock = new TimeControl;
    // A second pointer to a control that the list holds; the power-up service adds time through
    // it.
    g_globals.timeControl = clock;
    clock->Init();
    clock->SetStartTime(kClockStart);
    list.Add(clock);
}

// The clock pointer is cleared along with the list, since it refers to one of the list's controls.
// Without a list nothing is done, so a second call is harmless.
void HudRoundScreens::DestroyControls()
{
    ControlList* list = List();
    if (list == nullptr)
        return;
    list->DestroyAll();
    MissControl::DestroyPopupPool();
    delete list;
    g_globals.controlList = nullptr;
    g_globals.timeControl = nullptr;
}

void HudRoundScreens::UpdateControls(float dt)
{
    if (List() != nullptr)
        List()->Update(dt);
}

void HudRoundScreens::PreRenderControls(float time)
{
    if (List() != nullptr)
        List()->PreRenderAll(time);
}

void HudRoundScreens::DrawLayer(std::uint32_t layerBit)
{
    if (List() != nullptr)
        List()->DrawLayer(static_cast<int>(layerBit));
}

void HudRoundScreens::ResetControls()
{
    if (List() != nullptr)
        List()->ResetAll();
}

void HudRoundScreens::ForcedPauseControls()
{
    if (List() != nullptr)
        List()->ForcedPauseAll();
}

void HudRoundScreens::BeforeSaveControls()
{
    if (List() != nullptr)
        List()->NotifyBeforeSave();
}

// Without a list the tint is white, which leaves colours unchanged when multiplied.
Vector3 HudRoundScreens::GetHudTint() { return List() != nullptr ? List()->m_hudTint : Vector3{1.0f, 1.0f, 1.0f}; }

void HudRoundScreens::SetHudTint(const Vector3& tint)
{
    if (List() != nullptr)
        List()->m_hudTint = tint;
}

Vector3 HudRoundScreens::GetWorldTint() { return List() != nullptr ? List()->m_worldTint : Vector3{1.0f, 1.0f, 1.0f}; }

// Returns null when no list exists. Otherwise the list holds the meter and the caller gets a
// pointer to the same control, which is why the removal handler is set before the meter is added.
HUDControl* HudRoundScreens::CreateMeterControl()
{
    if (List() == nullptr)
        return nullptr;
    auto* meter = new SpeedControl;
    meter->m_onRemoved = ControlRemovedDelegate::Global(&ForgetMeter).ToDelegate();
    List()->Add(meter);
    return meter;
}

// A null control, or one that is not a speed meter, is ignored.
void HudRoundScreens::SetMeter(HUDControl* control, float value, float level)
{
    if (auto* meter = dynamic_cast<SpeedControl*>(control)) {
        meter->m_meter = value;
        meter->m_strength = level;
    }
}

MissControl* HudPopupService::AcquirePopup() { return MissControl::AcquirePopup(); }

void HudPopupService::ShowPopupAt(MissControl* popup, const Vector3& position, int value,
                                  Brimsel::SmartPtr<Brimsel::Texture> texture)
{
    MissControl::ShowPopupAt(popup, position, value, texture);
}

void HudPopupService::ShowComboPopup(MissControl* popup, float x, float y, float z, int count)
{
    MissControl::ShowComboPopup(popup, x, y, z, count);
}

void HudPopupService::ShowCriticalPopup(MissControl* popup, float x, float y, float z)
{
    MissControl::ShowCriticalPopup(popup, x, y, z);
}

void HudPopupService::ShowUltraRarePopup(MissControl* popup, float x, float y, float z)
{
    MissControl::ShowUltraRarePopup(popup, x, y, z);
}

void HudPopupService::SetLayerMask(MissControl* popup, std::uint32_t mask)
{
    if (popup != nullptr)
        popup->m_layerMask = static_cast<int>(mask);
}

Vector3 HudPopupService::GetPosition(const MissControl* popup)
{
    return popup != nullptr ? popup->m_position : Vector3{};
}

// Finds the popup's slot in the pool and binds the relay of the same index, so GetPopupCount must
// not exceed kPopupCount. A second call for the same popup replaces its handler, and a popup from
// outside the pool gets none. The relay's downcast holds because it is only ever bound to a
// MissControl.
void HudPopupService::SetOnRemoved(MissControl* popup, Brimsel::Delegate1<void, MissControl*> handler)
{
    for (int i = 0; i < MissControl::GetPopupCount(); ++i) {
        if (MissControl::GetPoolPopup(i) != popup)
            continue;
        PopupRemovedRelay& relay = g_relays[static_cast<std::size_t>(i)];
        relay.handler = handler;
        popup->m_onRemoved =
            ControlRemovedDelegate::Callee<PopupRemovedRelay>(&relay, &PopupRemovedRelay::Relay).ToDelegate();
    }
}

// The services are static objects, so removing them only withdraws the pointers. The control list
// is left as it is; DestroyControls is what frees it.
void InstallHud(bool install)
{
    SetRoundScreens(install ? &g_hudScreens : nullptr);
    SetPopupService(install ? &g_hudPopups : nullptr);
    SetPowerHudService(install ? &g_hudPowers : nullptr);
}
