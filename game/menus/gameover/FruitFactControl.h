#pragma once

#include "engine/render/ImmediateVertex.h"
#include "game/ui/controls/HUDControl3d.h"

#include <cstdint>
#include <string>

class LeaderboardList;
class MenuButton;

// The board beside the mentor at the end of a game: a fruit fact, with the
// ZEN best combo popping in above it or the ARCADE award rows. Its friends
// page (the week's scores of the mode) is never opened by the game-over
// screen, which keeps it on the results page.
class FruitFactControl : public HUDControl3d {
public:
    FruitFactControl();
    ~FruitFactControl() override;

    void Init() override;
    void Release() override;
    void PreRender(float dt) override;
    void Draw(const Vector3& tint, int layerBit) override;
    void Update(float dt) override;

    void OnConnectSliced();

    static void LoadTextures();
    static void UnloadTextures();
    static TextureRef GetFriendsTitleTexture();
    static TextureRef GetNoScoreTexture();
    static TextureRef GetScoreYouTexture();
    // A textured quad cut to the clip band in y (left, top, right, bottom);
    // false, vertices untouched, when nothing of it is left.
    static bool BuildClippedQuad(ImmediateVertex* vertices, const Vector3& centre, const Vector2& size,
                                 const float* clip, std::uint32_t colour);
    // The text of a score challenge to a friend; nowhere to send it here.
    static std::string BuildChallengeText(const char* friendName);
    // The text under the ZEN combo, shared by every panel.
    static const std::string& GetComboText();

    float m_rayPhase = 0.0f;
    const char* m_factText = "";
    int m_factFruit = -1;
    int m_factIndex = -1;
    TextureRef m_factPicture;
    Colour m_factColour{0xFF745D3Bu};
    bool m_showComboFruit = false;
    std::int32_t m_comboTypes[11] = {};
    int m_comboCount = 0;
    float m_revealTimer = 0.0f;
    TextureRef m_awardTexture;
    int m_awardIndex = -1;
    int m_page = 0;
    LeaderboardList* m_friendsList = nullptr;
    MenuButton* m_connectButton = nullptr;
    int m_refreshCount = 0;
    float m_friendsWait = 0.0f;
    int m_friendsState = 2;

private:
    void UpdateZenReveal(float dt);
    void DrawOverlay();
    void DrawResults(const Vector3& tint);
    void DrawZen();
    void DrawArcade();
    void DrawClassic();
    void DrawOther();
    void DrawTitleAndFact(float titleDrop);
    void DrawFact(const Vector3& at, float shrinkStep, float limit, float wrap, std::uint32_t colour) const;
    void DrawBoard(const Vector3& offset) const;
};
