#pragma once

#include "game/ui/screens/BaseScreen.h"

class MenuButton;

// The mode choice: slicing the watermelon, the red apple or the banana
// starts a CLASSIC, ZEN or ARCADE round; the back bomb returns to the title.
class GameModeScreen : public BaseScreen {
public:
    enum GameModeState : int {
        MODE_SLIDE_IN = 0,
        MODE_SHOWN = 2,
        MODE_CLASSIC_CHOSEN = 3,
        MODE_ARCADE_CHOSEN = 5,
        MODE_ZEN_CHOSEN = 6,
        MODE_BACK = 15,
    };

    GameModeScreen();
    ~GameModeScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    virtual bool IsSlideComplete() const { return m_slide > 0.999f; }
    virtual void CreateButtons();
    virtual void OnUpdated(float /*dt*/) {}
    virtual void PrepareRound();

    void OnClassic();
    void OnArcade();
    void OnZen();
    void OnBack();

    static void LoadTextures();
    static void UnloadTextures();

    MenuButton* m_backButton = nullptr;
    float m_signSlide = -2.5f;

    static TextureRef s_mentorTexture;
    static TextureRef s_titleTexture;
    static TextureRef s_classicTexture;
    static TextureRef s_zenTexture;
    static TextureRef s_arcadeTexture;
    static TextureRef s_signTexture;
    static TextureRef s_comingSoonTexture;

private:
    void UpdateChosen();
    void UpdateBack();

    static bool s_loaded;
};
