/*
 * Turns an unlock into a NotificationControl on the caller's control list, and passes texture
 * loading on to that class, whose backings all banners share.
 */
#include "game/ui/overlays/NotificationBannerMaker.h"

#include "game/ui/controls/ControlList.h"
#include "game/ui/overlays/NotificationControl.h"

NotificationBannerMaker& NotificationBannerMaker::GetInstance()
{
    static NotificationBannerMaker maker;
    return maker;
}

void NotificationBannerMaker::LoadBannerTextures() { NotificationControl::LoadTextures(); }

void NotificationBannerMaker::UnloadBannerTextures() { NotificationControl::UnloadTextures(); }

void NotificationBannerMaker::ShowBanner(const char* title, std::int32_t score,
                                         const Brimsel::SmartPtr<Brimsel::Texture>& icon, std::int32_t style,
                                         ControlList* controlList)
{
    // With no list there would be no owner, so nothing is created.
    if (!controlList)
        return;
    auto* banner = new NotificationControl(title, score, icon, style);
    banner->Init();
    // The list owns the banner from here and deletes it once it asks to be removed.
    controlList->Add(banner);
}
