/*
 * Holds the steps that menu screens share: cues, the back bomb from its making to its fall, button
 * scaling and the removal of owned controls. The back icon is kept in one shared reference.
 */
#include "game/menus/shared/MenuActions.h"

#include "engine/core/GameRandom.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/buttons/MenuWorld.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/overlays/TutorialControl.h"

namespace {

TextureRef s_backIcon;

}  // namespace

void ReseedRandomFromClock() { GlobalRandom.Seed(static_cast<std::uint32_t>(g_globals.elapsedMilliseconds)); }

void PlayMenuCue(const char* name) { PlaySoundCue(1.0f, 1.0f, {}, name, g_globals.soundEffectPool); }

void DropBackBomb(MenuButton* button)
{
    PlayMenuCue("menu-bomb");
    if (button && button->m_ownedEntity) {
        // The draws are named to fix their order, the first going to y. With a = 0.4 and b = 0.6
        // the velocity is (8, -2, 0).
        const float a = GlobalRandom.NextFloat(1.0f);
        const float b = GlobalRandom.NextFloat(1.0f);
        button->m_ownedEntity->SetFalling(true);
        button->m_ownedEntity->Velocity() = Vector3{5.0f + 5.0f * b, -5.0f * a, 0.0f};
    }
    HideSwipeHint();
}

int BombFruitType()
{
    const MenuWorld* world = MenuWorld::GetInstance();
    return world ? world->GetFruitCount() : 0;
}

// The factors multiply the present sizes, so calls add up: 0.5 applied twice leaves a quarter. The
// button must not be null.
void ScaleButton(MenuButton* button, float sizeFactor, float entityFactor)
{
    Vector3::Scale(button->m_baseSize, button->m_baseSize, sizeFactor);
    if (MenuEntity* entity = button->m_ownedEntity)
        Vector3::Scale(entity->Scale(), entity->Scale(), entityFactor);
}

MenuButton* AddBackBomb(const Vector3& position, const ButtonDelegate& onSlice, float scale, bool attachHint)
{
    auto* button = new MenuButton(BackIconTexture(), position, onSlice, BombFruitType(), Vector3{}, {});
    button->Init();
    button->m_backKey = true;
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    if (attachHint && g_globals.tutorialControl)
        g_globals.tutorialControl->AttachToButton(button);
    ScaleButton(button, scale, scale);
    return button;
}

void DeleteOwnedControl(HUDControl* control)
{
    if (!control)
        return;
    // The handler runs while the control is still alive, and the list lets go of it before the
    // delete. The caller must clear its own pointer afterwards.
    control->m_onRemoved.Invoke(control);
    if (g_globals.controlList)
        g_globals.controlList->Remove(control);
    delete control;
}

const TextureRef& BackIconTexture()
{
    // An empty reference, after an unload or a failed load, is loaded again on the next call.
    if (!s_backIcon)
        LoadBackIconTexture();
    return s_backIcon;
}

void LoadBackIconTexture() { s_backIcon = LoadLocalisedTexture("back_icon.tex"); }

void UnloadBackIconTexture() { s_backIcon.Reset(); }
