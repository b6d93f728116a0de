#pragma once

#include "game/ui/controls/HUDControl3d.h"
#include "game/ui/widgets/ScrollingMenuItem.h"

class AchievementsScreen;
class MenuButton;
class ScrollingMenu;
struct Achievement;

// One row of the achievements list: icon, title and points, and the
// description the panel shows while the row rests in the middle.
class AchievementListItem : public ScrollingMenuItem {
public:
    AchievementListItem() = default;
    ~AchievementListItem() override;

    void Setup(const Achievement* achievement, AchievementsScreen* screen);
    void SetPosition(Vector3 position) override;
    void Render() override;

    AchievementsScreen* m_screen = nullptr;
    const char* m_description = nullptr;
    float m_shakeTime = 0.0f;
    Vector3 m_iconPosition;
    TextureRef m_icon;
    const Achievement* m_achievement = nullptr;
    bool m_firstRow = false;
    bool m_lastRow = false;
    float m_highlight = 0.0f;

    static int s_lastDrawnType;
};

// The player's achievements: the list on the left, the points won out of
// those available and the middle row's description on the right. It only
// reads progress; leaving returns to the title and removes the dojo too.
class AchievementsScreen : public HUDControl3d {
public:
    enum AchievementsState : int { ACHIEVEMENTS_ENTERING = 0, ACHIEVEMENTS_SHOWN = 1, ACHIEVEMENTS_LEAVING = 2 };

    // The list column's share of the screen width.
    static constexpr float kListFraction = 0.6041667f;

    explicit AchievementsScreen(HUDControl* opener);
    ~AchievementsScreen() override;

    void Init() override;
    void Release() override;
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;

    void OnRowSelected(ScrollingMenuItem* row);
    void OnBackSliced();
    void OnBackButtonRemoved(HUDControl* control);
    float GetDetailTextLeft() const;
    bool IsLocked(const Achievement* achievement) const;

    static void LoadTextures();
    static void UnloadTextures();
    static const TextureRef& LockedIcon();

    float m_slide = 0.0f;
    std::uint32_t m_unlockedPoints = 0;
    std::uint32_t m_totalPoints = 0;
    int m_drawLayer = 0;
    MenuButton* m_backButton = nullptr;
    HUDControl* m_opener;
    ScrollingMenu* m_menu = nullptr;
    AchievementListItem* m_currentRow = nullptr;
    int m_state = ACHIEVEMENTS_ENTERING;

    static float s_savedScroll;
    static float s_lockDim;
    static int s_selectionPollCounter;
};
