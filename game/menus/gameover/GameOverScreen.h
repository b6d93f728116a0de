#pragma once

#include "game/ui/controls/HUDControl3d.h"

class BonusScreen;
class FruitFactControl;
class MenuButton;

// The end of every game: the mode's title pops in, ARCADE runs its bonus
// board, the menu slides back in, the game is recorded into statistics,
// achievements, score lists and the save file, and the results panel, the
// mentor and the retry fruit and quit bomb are shown.
class GameOverScreen : public HUDControl3d {
public:
    enum State : int {
        kTitle = 0,
        kBonus = 1,
        kResults = 6,
        kRetryChosen = 7,
        kLeavingForGame = 8,
        kQuitChosen = 9,
        kLeavingForTitle = 11,
    };

    GameOverScreen(int state, float stateTime, int head, int body, int fruit, int fact);
    ~GameOverScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    void PreRender(float dt) override;
    void DrawBack(const Vector3& tint, int layerBit) override;
    void Draw(const Vector3& /*tint*/, int /*layerBit*/) override {}
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_GAME_OVER; }
    virtual bool OnPostFinished(bool failed);

    void Setup(int state, float stateTime, int head, int body, int fruit, int fact);
    void AskForRating();
    void RecordResults();
    void CreateRetryButton();
    void CreateQuitButton();
    void OnRetrySliced();
    void OnQuitSliced();
    void OnChildRemoved(HUDControl* control);
    void OnRateAnswer();

    static void LoadTextures();
    static void UnloadTextures();

    int m_state = kTitle;
    float m_stateTime = 0.0f;
    Vector3 m_baseTitleSize;
    MenuButton* m_retryButton = nullptr;
    MenuButton* m_quitButton = nullptr;
    Vector3 m_mentorAnchor;
    FruitFactControl* m_resultsPanel = nullptr;
    BonusScreen* m_bonusScreen = nullptr;
    bool m_postSucceeded = false;
    int m_settleFrames = 0;
    TextureRef m_highScoreBadge;
    bool m_resultsRecorded = false;
    int m_mentorHead = 1;
    int m_mentorBody = 1;
    int m_factFruit = -1;
    int m_factIndex = -1;
    bool m_startedInClassic = false;
    float m_slideCopy = 0.0f;

private:
    void UpdateTitle(float dt);
    void UpdateBonus(float dt);
    void UpdateResults(int entryState);
    void UpdateLeavingForGame();

    static bool s_loaded;
    static bool s_rateAnswerPending;
};
