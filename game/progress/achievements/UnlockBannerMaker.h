#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>

class ControlList;

// What puts an unlock banner on screen. The interface floor implements it
// with its banner control and plugs it into the achievement manager, which
// sits below the interface and knows no controls.
class UnlockBannerMaker {
public:
    virtual ~UnlockBannerMaker() = default;

    // The banner pictures, loaded with the achievement list and released
    // with it.
    virtual void LoadBannerTextures() = 0;
    virtual void UnloadBannerTextures() = 0;
    // Style 1 for an achievement, 2 for an unlocked item.
    virtual void ShowBanner(const char* title, std::int32_t score, const Brimsel::SmartPtr<Brimsel::Texture>& icon,
                            std::int32_t style, ControlList* controlList) = 0;
};
