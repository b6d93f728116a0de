#include "game/progress/items/ItemLook.h"

namespace {

class NoItemLook final : public ItemLook {
public:
    void SetBladeStyle(const BladeLook&) override {}
    void ResetBladeStyle() override {}
    void SetBladeSettings(const BladeTrailSettings&) override {}
    bool HasGameBackground() const override { return false; }
    void LoadGameBackground(const char*) override {}
};

NoItemLook g_noLook;
ItemLook* g_look = &g_noLook;

}  // namespace

void SetItemLook(ItemLook* look) { g_look = look != nullptr ? look : &g_noLook; }

ItemLook& GetItemLook() { return *g_look; }
