#pragma once

#include "game/ui/controls/HUDControl3d.h"

class LeaderboardList;
class MenuButton;

// The score lists of the current mode with one fruit button per list type.
// No screen of the game opens it; when the player leaves it, the game-over
// screen comes back.
class LeaderboardScreen : public HUDControl3d {
public:
    enum State : int { kWaiting = 0, kShown = 1, kLeaving = 2 };

    LeaderboardScreen() = default;
    ~LeaderboardScreen() override;

    void Init() override;
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;

    void CreateButtons();
    void ShowType0() { ShowType(0); }
    void ShowType1() { ShowType(1); }
    void ShowType2() { ShowType(2); }
    void ShowType3() { ShowType(3); }
    void Refresh();
    void OnButtonRemoved(HUDControl* control);
    void OnBackSliced();
    void OnListPopulated() {}

    static void UnloadTextures();

    MenuButton* m_typeButtons[4] = {};
    MenuButton* m_backButton = nullptr;
    MenuButton* m_refreshButtons[2] = {};
    int m_state = kWaiting;
    int m_currentType = 0;
    LeaderboardList* m_list = nullptr;
    float m_timer = 0.0f;
    float m_rebuildTimer = 0.0f;
    bool m_rebuildPending = false;

private:
    void ShowType(int type);
    MenuButton* MakeFruitButton(const char* fruit, const Vector3& position, void (LeaderboardScreen::*handler)(),
                                float fruitScale);
};

// One texture reference; no screen makes one.
class MenuBackground {
public:
    MenuBackground() = default;
    virtual ~MenuBackground() { m_texture.Reset(); }
    MenuBackground(const MenuBackground&) = delete;
    MenuBackground& operator=(const MenuBackground&) = delete;

    TextureRef m_texture;
};
