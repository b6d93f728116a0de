#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "game/ui/widgets/ScrollingMenuItem.h"

#include <string>

class ItemInfo;
class SaveData;
class ShopScreen;

// One row of the shop: an item's title, kind, icon and badges; its text
// shows in the shop's dialog box while the row is selected.
class ShopListItem final : public ScrollingMenuItem {
public:
    static constexpr float kRowHeight = 62.0f;
    // The dialog box holds a 512-byte text buffer: longer texts are cut.
    static constexpr std::size_t kMaxRowTextBytes = 511;

    ~ShopListItem() override;

    void SetItem(ItemInfo* item, ShopScreen* shop);
    void SetPosition(Vector3 position) override;
    void Render() override;

    // What the dialog box says of the item: its description while it is the
    // player's, else what unlocks it, with the count still to go.
    static std::string RowTextOf(const ItemInfo& item, const SaveData* save);
    // The same for the shop's right panel, drawn by the shop.
    void RenderDialogText(float x0) const;
    // The list's dimming above and below the selection band.
    void RenderShading() const;

    ShopScreen* m_owner = nullptr;
    std::string m_rowText;
    float m_newBadge = 0.0f;
    float m_equippedBadge = 0.0f;
    float m_shakeTimer = 0.0f;
    Vector3 m_iconPosition;
    Brimsel::SmartPtr<Brimsel::Texture> m_icon;
    ItemInfo* m_item = nullptr;
    bool m_shaded = false;
    bool m_isFirst = false;
    bool m_isLast = false;
    float m_selectGlow = 0.0f;
};
