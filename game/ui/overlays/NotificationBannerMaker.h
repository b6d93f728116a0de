#pragma once

#include "game/progress/achievements/UnlockBannerMaker.h"

// The achievement manager's banners as NotificationControls: one per unlock,
// appended to the control list it is given.
class NotificationBannerMaker : public UnlockBannerMaker {
public:
    static NotificationBannerMaker& GetInstance();

    void LoadBannerTextures() override;
    void UnloadBannerTextures() override;
    void ShowBanner(const char* title, std::int32_t score, const Brimsel::SmartPtr<Brimsel::Texture>& icon,
                    std::int32_t style, ControlList* controlList) override;
};
