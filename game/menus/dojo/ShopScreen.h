/*
 * Holds together a scrolling list, a back button and an equip button as one three-state control.
 * Row and button pointers may be null: rows come from the list that Init makes, and
 * OnButtonRemoved or Release clears the buttons. The static members outlive a shop and are shared
 * with later ones.
 */
#pragma once

#include "game/progress/items/ItemKind.h"
#include "game/ui/controls/HUDControl3d.h"

#include <array>
#include <string>

class DojoScreen;
class HUDControl;
class MenuButton;
class ScrollingMenu;
class ScrollingMenuItem;
class ShopListItem;

// The dojo's inventory screen: the items listed on the left, the selected
// one's description or unlock rule in a dialog box on the right, and a
// fruit to slice that equips it.
class ShopScreen final : public HUDControl3d {
public:
    enum ShopState { SHOP_SLIDING_IN = 0, SHOP_READY = 1, SHOP_LEAVING = 2 };

    explicit ShopScreen(DojoScreen* owner);
    ~ShopScreen() override;

    void Init() override;
    void Release() override;
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SPRITE; }

    void SelectRow(ShopListItem* row);
    void DropEquipButton();
    void OnBack();
    void OnEquip();
    void OnRowTapped(ScrollingMenuItem* row);
    void OnButtonRemoved(HUDControl* control);

    // The right panel's centre, moved right while the shop is not fully in.
    float PanelX() const;
    static float ListWidth();
    static float KindLabelWidth(int kind, float size);

    static void LoadTextures();
    static void UnloadTextures();
    // Any value above zero is the request; the next Init turns it into an offset, and Update
    // overwrites it with the real scroll.
    static void ScrollToNewItemsOnOpen() { s_savedScroll = 1.0f; }

    // 0 is off the screen and 1 in place; PanelX and the list's position follow from it.
    float m_slide = 0.0f;
    int m_screenLayer = LayerBit(HUDLayer::LAYER_SCREEN);
    MenuButton* m_backButton = nullptr;
    // Time left before a new equip button or the stamp may appear.
    float m_equipCooldown = 0.0f;
    MenuButton* m_equipButton = nullptr;
    DojoScreen* m_owner = nullptr;
    ScrollingMenu* m_list = nullptr;
    ShopListItem* m_selectedRow = nullptr;
    std::array<ShopListItem*, kItemKindCount> m_equippedRows = {};
    // From 0, no stamp, to 16380, a quarter turn and full size.
    int m_stampAngle = 0;
    int m_state = SHOP_SLIDING_IN;
    // Set when the fruit was dropped by scrolling, not sliced.
    bool m_equipDropped = false;

    static float s_savedScroll;
    static float s_lockDim;
    static int s_selectionCounter;
    static int s_rowBobAngle;
    static float s_rowBob;
    static std::array<std::string, kItemKindCount> s_kindLabels;
    static int s_lastRowKind;

    static TextureRef s_loadingTexture;
    static TextureRef s_dividerTexture;
    static TextureRef s_dialogTexture;
    static TextureRef s_lockedTexture;
    static TextureRef s_selectItemTexture;
    static TextureRef s_selectedTexture;
    static TextureRef s_selectedSmallTexture;
    static TextureRef s_lockedStrokeTexture;
    static TextureRef s_newItemSmallTexture;
    static TextureRef s_backgroundTexture;

private:
    void UpdateReady(float dt);
    void BuildBackButton();
    void BuildEquipButton();
    void MoveSplats(float oldSlide);
    bool SelectedItemIsEquipped() const;
    bool SelectedItemIsLocked() const;
};
