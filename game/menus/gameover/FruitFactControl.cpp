/*
 * Prepares and draws the results board shown when a game ends. Init takes its data in one go: the
 * board for the game mode, a copy of the saved best combo, then the fact with its colour and
 * picture. After that Update moves one reveal clock, m_revealTimer, and the drawing code works out
 * each pop-in from that clock, so pictures and sounds stay in step. The textures and the combo
 * text are shared by all panels, and the textures stay loaded until UnloadTextures. An owner that
 * wants a certain fact must set m_factFruit and m_factIndex before Init.
 */
#include "game/menus/gameover/FruitFactControl.h"

#include "engine/core/Angle16.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/scores/LeaderboardList.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/awards/BonusAwardManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/text/NumberFormat.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Set once the textures are in, so building a second panel loads nothing; UnloadTextures clears it
// again.
bool s_loaded = false;
TextureRef s_bigFactBoard;
TextureRef s_zenBoard;
TextureRef s_arcadeBoard;
TextureRef s_arcadeBonusBox;
TextureRef s_arcadeScoreBox;
TextureRef s_comboDescription;
TextureRef s_mentorHead;
TextureRef s_blurryBacking;
TextureRef s_openTitle;
TextureRef s_circleTitle;
TextureRef s_connectButton;
TextureRef s_circleConnectButton;
TextureRef s_addFriendsButton;
TextureRef s_noScore;
TextureRef s_circleNoScore;
TextureRef s_scoreYou;
// One string serves all panels, and each Init overwrites it.
std::string s_comboText;
// The player asked the panel to connect to the game network; nothing does.
bool s_connectRequested = false;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBrown = 0xFF745D3Bu;
// The colours are packed as alpha, red, green, blue. An alpha of 0xC8, 200 of 255, lets some of
// the board show through the shadow.
constexpr std::uint32_t kShadow = 0xC84B3228u;
// One colour for each ARCADE award row. The loop in DrawArcade stops at three rows to stay inside
// this array, so change both together.
constexpr std::uint32_t kArcadeRowColours[] = {0xFFAD7E00u, 0xFFA00505u, 0xFF015C95u};

bool OnCircleNetwork() { return Brimsel::NetworkManager::GetInstance().GetPreferredNetwork() == 2; }

// Gives a scale that overshoots and settles. The angle runs from 0 to 135 degrees and is divided
// by the sine of 135, so progress 0 gives 0, two thirds gives about 1.41 at 90 degrees, and 1
// gives 1. Progress outside that range is clamped: a pop that has not begun has no size, and a
// finished one holds at 1.
float PopIn(float progress)
{
    return SinAngle16(Angle16FromDegrees(std::clamp(progress, 0.0f, 1.0f) * 135.0f)) / 0.707107f;
}

// A missing font or a null text draws nothing, so callers can hand over a table lookup without
// testing it first.
void DrawText(const char* text, const Vector3& at, std::uint32_t argb, float scale, int flags, float wrap = 0.0f)
{
    if (g_globals.mainFont && text)
        g_globals.mainFont->DrawText(Utf8Iterator(text), at, argb, scale, flags, wrap, 0.0f, nullptr, 0.0f);
}

Vector3 Offset(const Vector3& p, float x, float y) { return Vector3{p.x + x, p.y + y, p.z}; }

// The best combo's width: 40 a fruit, at most 220.
float ComboRowWidth(int count) { return std::min(40.0f * static_cast<float>(count - 1), 220.0f); }

}  // namespace

FruitFactControl::FruitFactControl()
{
    LoadTextures();
    m_persistent = true;
}

// Naming the class fixes which Release runs; a destructor would not reach an override in a derived
// class anyway.
FruitFactControl::~FruitFactControl() { FruitFactControl::Release(); }

void FruitFactControl::LoadTextures()
{
    if (s_loaded)
        return;
    s_bigFactBoard = LoadLocalisedTexture("big_fact_board.tex");
    s_zenBoard = LoadLocalisedTexture("diolog_box_big.tex");
    s_arcadeBoard = LoadLocalisedTexture("arcade_results_diolog_box.tex");
    s_arcadeBonusBox = LoadLocalisedTexture("arcade_results_bonus_box.tex");
    s_arcadeScoreBox = LoadLocalisedTexture("arcade_results_score_box.tex");
    s_comboDescription = LoadLocalisedTexture("combo_description.tex");
    s_mentorHead = LoadLocalisedTexture("mentor_head.tex");
    s_blurryBacking = LoadLocalisedTexture("blurry_backing.tex");
    s_openTitle = LoadLocalisedTexture("op_title.tex");
    s_circleTitle = LoadLocalisedTexture("gc_title.tex");
    s_connectButton = LoadLocalisedTexture("op_connect_button.tex");
    s_circleConnectButton = LoadLocalisedTexture("gc_connect_button.tex");
    s_addFriendsButton = LoadLocalisedTexture("op_add_friends_button.tex");
    s_noScore = LoadLocalisedTexture("no_score_this_week.tex");
    s_circleNoScore = LoadLocalisedTexture("gc_no_score_this_week.tex");
    s_scoreYou = LoadLocalisedTexture("score_you.tex");
    s_loaded = true;
}

void FruitFactControl::UnloadTextures()
{
    // This list has to name each texture that LoadTextures fills. One left out would still be held
    // after the unload.
    for (TextureRef* texture :
         {&s_bigFactBoard, &s_zenBoard, &s_arcadeBoard, &s_arcadeBonusBox, &s_arcadeScoreBox, &s_comboDescription,
          &s_mentorHead, &s_blurryBacking, &s_openTitle, &s_circleTitle, &s_connectButton, &s_circleConnectButton,
          &s_addFriendsButton, &s_noScore, &s_circleNoScore, &s_scoreYou})
        texture->Reset();
    s_loaded = false;
}

// Both variants stay empty until LoadTextures has run, which the constructor of a panel sees to.
TextureRef FruitFactControl::GetFriendsTitleTexture() { return OnCircleNetwork() ? s_circleTitle : s_openTitle; }

TextureRef FruitFactControl::GetNoScoreTexture() { return OnCircleNetwork() ? s_circleNoScore : s_noScore; }

TextureRef FruitFactControl::GetScoreYouTexture() { return s_scoreYou; }

// Returns a reference to the shared string, so the caller sees the text change when another panel
// runs Init.
const std::string& FruitFactControl::GetComboText() { return s_comboText; }

void FruitFactControl::Init()
{
    // Starts half a unit before the first fruit. At 4 units a second the clock needs an eighth of
    // a second to reach 0, and the first fruit begins to grow at 0.5.
    m_revealTimer = -0.5f;
    m_awardTexture.Reset();
    const int page = m_page;
    m_page = 0;
    const int mode = g_globals.gameMode;
    m_texture = mode == GameMode::ARCADE ? s_arcadeBoard : mode == GameMode::ZEN ? s_zenBoard : s_bigFactBoard;
    m_size = Vector3{(TextureWidth(m_texture) + 1.0f) * 0.5f, (TextureHeight(m_texture) + 1.0f) * 0.5f, 0.0f};
    m_awardIndex = -1;
    const SaveData* save = g_globals.saveData;
    // The clamp to 11 matches the size of m_comboTypes. Without save data the count is 0, which
    // also keeps the copy loop below, reached only above 2, from using a null save.
    const int entries = save ? std::clamp<int>(save->bestCombo.count, 0, 11) : 0;
    m_showComboFruit = mode == GameMode::ZEN && entries > 2;
    ScreenServices& services = ScreenServices::GetInstance();
    // ARCADE gets the combo text and award too, but m_showComboFruit stays false there, as only
    // ZEN draws the row of fruit.
    if (m_showComboFruit || (mode == GameMode::ARCADE && entries > 2)) {
        // The table's text is a format with one number; only %d and %i take it.
        s_comboText = FormatNumberText(LookupString(158), entries);
        m_comboCount = entries;
        for (int i = 0; i < entries; ++i)
            m_comboTypes[i] = save->bestCombo.values[static_cast<std::size_t>(i)];
        int fruit = -1;
        m_awardIndex = services.ClassifyCombo(m_comboTypes, m_comboCount, &fruit);
        m_awardTexture = services.LoadComboAwardTexture(m_awardIndex);
        // The fruit found by the combo replaces the one the owner asked for, so the fact lookup
        // below starts from it. It is -1 if the classification sets none.
        m_factFruit = fruit;
    } else {
        s_comboText = LookupString(183);
    }
    // Both indices go in by pointer, so the lookup can change them. The colour and picture below
    // read m_factFruit afterwards and must stay after this call to match the text.
    const char* fact = services.GetFruitFact(&m_factFruit, &m_factIndex);
    // Only the pointer is kept, so the text must outlive the panel. A null becomes an empty string
    // because DrawFact measures the text without testing it.
    m_factText = fact ? fact : "";
    // Forces full alpha, whatever the source colour holds: 0x00AD7E00 would become 0xFFAD7E00.
    m_factColour = Colour(services.GetFruitFactColour(m_factFruit).argb | 0xFF000000u);
    m_factPicture.Reset();
    if (const char* picture = services.GetFruitFactTexture(m_factFruit)) {
        const std::string name = std::string(picture) + ".tex";
        m_factPicture = LoadLocalisedTexture(name.c_str());
    }
    m_page = page;
    m_friendsWait = 0.0f;
    m_refreshCount = 0;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    Reset();
}

void FruitFactControl::Release()
{
    m_texture.Reset();
    m_factPicture.Reset();
    m_awardTexture.Reset();
    DeleteOwnedControl(m_friendsList);
    m_friendsList = nullptr;
    if (m_connectButton) {
        // The button leaves the control list before it is deleted, or the list would keep a
        // dangling pointer.
        if (g_globals.controlList)
            g_globals.controlList->Remove(m_connectButton);
        delete m_connectButton;
        m_connectButton = nullptr;
    }
}

void FruitFactControl::PreRender(float)
{
    // The mask is rebuilt from scratch, so the overlay bit disappears as soon as its condition
    // fails. CLASSIC does not ask for it on page 0, since the game-over screen draws the mentor
    // there itself.
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    const int mode = g_globals.gameMode;
    if (s_mentorHead && (m_page == 1 || (m_page == 0 && (mode == GameMode::ZEN || mode == GameMode::ARCADE))))
        m_layerMask |= LayerBit(HUDLayer::LAYER_OVERLAY);
}

// Runs the clock in two stretches. From 0 to the fruit count it moves 4 units a second, a quarter
// second a fruit; the last unit, for the award, moves at 2 and takes half a second. Five fruits
// therefore need about 1.25 seconds and the award 0.5 more.
void FruitFactControl::UpdateZenReveal(float dt)
{
    // True when the fractional part passes one half in this step, the moment a picture starts to
    // grow. Going from 1.4 to 1.6 counts; 1.6 to 1.8 does not, because it began in the upper half.
    auto crossesHalf = [](float before, float after) {
        const float f = before - std::floor(before);
        const float g = after - std::floor(after);
        return after > 0.0f && f < 0.5f && g >= 0.5f;
    };
    const float count = static_cast<float>(m_comboCount);
    // Holds the fruit back until the board has slid three quarters of the way in. The award
    // stretch needs no such test, as it can only follow this one.
    if (g_globals.menuSlide > 0.75f && m_revealTimer < count) {
        const float before = m_revealTimer;
        m_revealTimer += 4.0f * dt;
        if (crossesHalf(before, m_revealTimer)) {
            char cue[16];
            // The cue number rises with each fruit: at 2.5 the third appears and popup-3 plays.
            // From the ninth fruit on the cap repeats popup-8.
            std::snprintf(cue, sizeof(cue), "popup-%i", std::min(static_cast<int>(m_revealTimer) + 1, 8));
            PlaySoundCue(1.0f, 1.0f, {}, cue, g_globals.soundEffectPool);
        }
    } else if (m_revealTimer >= count && m_revealTimer < count + 1.0f) {
        const float before = m_revealTimer;
        m_revealTimer += 2.0f * dt;
        if (m_awardTexture && crossesHalf(before, m_revealTimer))
            PlaySoundCue(1.0f, 1.0f, {}, "achievement", g_globals.soundEffectPool);
    }
}

void FruitFactControl::Update(float dt)
{
    m_rayPhase += 8.0f * dt;
    if (m_rayPhase >= 8.0f)
        m_rayPhase = 0.0f;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    // Built on the first Update and handed to the control list for running, while the panel keeps
    // ownership and deletes it in Release.
    if (!m_friendsList) {
        m_friendsList = new LeaderboardList;
        m_friendsList->Init();
        m_friendsList->SetScrollLimit(47.0f);
        m_friendsList->SetViewWidth(GetVirtualScreenWidth() * 0.5f);
        m_friendsList->SetViewHeight(141.0f);
        m_friendsList->m_position = Vector3{75.0f, m_position.y - 8.0f, 0.0f};
        // The press area spans 47 above to 94 below the list's origin, 141 in all, the same as the
        // view height set above.
        m_friendsList->m_pressRect.top = 47.0f;
        m_friendsList->m_pressRect.bottom = -94.0f;
        m_friendsList->m_clipToView = true;
        if (g_globals.controlList)
            g_globals.controlList->Add(m_friendsList);
    }
    // Hidden again each frame, and nothing later in Update shows it.
    m_friendsList->m_visible = false;
    if (m_connectButton)
        m_connectButton->m_visible = false;
    // On another page the reveal clock stands still, so the combo goes on from where it stopped
    // when page 0 returns.
    if (m_page != 0)
        return;
    if (g_globals.gameMode == GameMode::ZEN) {
        m_texture = s_zenBoard;
        UpdateZenReveal(dt);
    } else if (g_globals.gameMode == GameMode::ARCADE) {
        // The bonus board normally has the awards worked out before this panel exists. A screen
        // restored straight to its results has none yet, so they are evaluated here with no board
        // to receive the lines.
        BonusAwardManager* awards = BonusAwardManager::GetInstance();
        if (awards->GetEarned().empty())
            awards->Evaluate(nullptr);
    }
}

void FruitFactControl::OnConnectSliced()
{
    // The request flag is shared by the panels and is not cleared here, so a second slice does
    // nothing, even on a later panel.
    if (OnCircleNetwork() || IsPointerRightOfCentre() || s_connectRequested)
        return;
    // Nothing starts a connection on this platform; the request is only noted.
    s_connectRequested = true;
    if (m_connectButton) {
        m_connectButton->m_removeRequested = true;
        // Dropping the pointer after asking for removal keeps Release from deleting the button as
        // well.
        m_connectButton = nullptr;
    }
}

void FruitFactControl::DrawBoard(const Vector3& offset) const
{
    // Measures the current texture instead of using m_size, because Update can set m_texture after
    // Init took the size.
    DrawTexturedQuad(m_texture,
                     Vector3{(TextureWidth(m_texture) + 1.0f) * 0.5f, (TextureHeight(m_texture) + 1.0f) * 0.5f, 1.0f},
                     0.0f, Offset(m_position, offset.x, offset.y), kWhite);
}

void FruitFactControl::DrawFact(const Vector3& at, float shrinkStep, float limit, float wrap,
                                std::uint32_t colour) const
{
    Brimsel::BitmapFont* font = g_globals.mainFont;
    if (!font)
        return;
    float scale = 16.0f;
    // Tries smaller sizes until the wrapped text fits the height limit or the size is down to one
    // step. With step 0.25 it tries 16, 15.75, 15.5 and so on. A step of 0 would loop for good on
    // text that is too tall, so such a caller must pass a limit no text reaches, as DrawClassic
    // does.
    while (scale > shrinkStep && font->MeasureHeight(Utf8Iterator(m_factText), scale, wrap) > limit)
        scale -= shrinkStep;
    DrawText(m_factText, at, colour, scale, 15, wrap);
}

void FruitFactControl::DrawTitleAndFact(float drop)
{
    const Vector3& p = m_position;
    // The drop lowers the title and the fact together, keeping the gap between them.
    DrawText(LookupString(161), Vector3{p.x - 8.0f, p.y - drop, p.z}, m_factColour.argb, 16.0f, 3);
    DrawFact(Vector3{p.x - 135.0f, p.y - 40.0f - drop, p.z}, 0.25f, 48.0f, 255.0f, kBrown);
}

void FruitFactControl::DrawZen()
{
    const Vector3& p = m_position;
    DrawBoard(Vector3{-8.0f, 8.0f, 0.0f});
    DrawTitleAndFact(0.0f);
    // The shadow goes first, one unit right and down, so that the coloured text lands on top of
    // it.
    DrawText(s_comboText.c_str(), Vector3{p.x - 7.0f, p.y + 88.0f, p.z}, kShadow, 20.0f, 3);
    DrawText(s_comboText.c_str(), Vector3{p.x - 8.0f, p.y + 89.0f, p.z}, m_factColour.argb, 20.0f, 3);
    if (m_showComboFruit) {
        ScreenServices& services = ScreenServices::GetInstance();
        const float width = ComboRowWidth(m_comboCount);
        // Fruits sit 40 apart until the row would pass 220, then close up: five span 160 at 40
        // each, while eleven share 220 at 22 each. This branch needs at least three fruits, so the
        // divisor is not zero.
        const float step = 40.0f * static_cast<float>(m_comboCount - 1) > 220.0f
            ? 220.0f / static_cast<float>(m_comboCount - 1)
            : 40.0f;
        for (int i = 0; i < m_comboCount; ++i) {
            float side = 0.0f;
            // Earlier fruits are at full size, the current one is popping and later ones end the
            // loop. At 2.75 the first two are 65 wide and the third, halfway through its pop, is
            // about 85. The test against 0 is needed because the cast turns -0.4 into 0.
            if (static_cast<int>(m_revealTimer) == i && m_revealTimer >= 0.0f)
                side = 65.0f * PopIn(2.0f * (m_revealTimer - static_cast<float>(i) - 0.5f));
            else if (m_revealTimer > static_cast<float>(i))
                side = 65.0f;
            else
                break;
            const char* name = services.GetFruitName(m_comboTypes[i]);
            // A fruit with no name leaves a gap, since positions follow the index.
            if (!name)
                continue;
            const std::string file = std::string("zen_") + name + ".tex";
            const TextureRef icon = LoadLocalisedTexture(file.c_str());
            DrawTexturedQuad(icon, Vector3{side, side, 1.0f}, 0.0f,
                             Offset(p, step * static_cast<float>(i) - width * 0.5f - 8.0f, 37.0f), kWhite);
        }
    } else if (s_comboDescription) {
        // Without a combo a fresh panel has a count of 0, so the picture grows while the clock
        // goes from 0.5 to 1.
        const float s = PopIn(2.0f * (m_revealTimer - static_cast<float>(m_comboCount) - 0.5f));
        DrawTexturedQuad(s_comboDescription,
                         Vector3{(TextureWidth(s_comboDescription) * 0.5f + 1.0f) * s,
                                 (TextureHeight(s_comboDescription) * 0.5f + 1.0f) * s, 1.0f},
                         0.0f, Offset(p, -8.0f, 37.0f), kWhite);
    }
}

void FruitFactControl::DrawArcade()
{
    const Vector3& p = m_position;
    DrawTexturedQuad(s_arcadeBonusBox, Vector3{m_size.x, m_size.y, 1.0f}, 0.0f, Offset(p, -8.0f, 8.0f), kWhite);
    // Languages other than 0 move the award text 16 to the left and its picture 8, to leave more
    // room before the points.
    const float lx = g_globals.language != 0 ? 8.0f : 0.0f;
    const auto& earned = BonusAwardManager::GetInstance()->GetEarned();
    // Shows the first three awards at most, 20 apart, at heights 58, 38 and 18 above the panel's
    // position.
    for (std::size_t i = 0; i < earned.size() && i < 3; ++i) {
        const std::uint32_t colour = kArcadeRowColours[i];
        const Vector3 row = Offset(p, -98.0f, 58.0f - 20.0f * static_cast<float>(i));
        DrawText(earned[i].m_text.c_str(), Offset(row, -2.0f * lx, 0.0f), colour, 16.0f, 13);
        char points[16];
        std::snprintf(points, sizeof(points), "%i", earned[i].m_points);
        DrawText(points, Offset(row, 193.0f, 0.0f), colour, 16.0f, 15);
        const TextureRef& picture = earned[i].m_texture;
        DrawTexturedQuad(picture, Vector3{TextureWidth(picture) * 0.25f, TextureHeight(picture) * 0.25f, 1.0f}, 0.0f,
                         Offset(row, -(lx + 20.0f), 0.0f), colour);
    }
    DrawTitleAndFact(g_globals.language != 0 ? 4.0f : 0.0f);
}

void FruitFactControl::DrawClassic()
{
    const Vector3& p = m_position;
    DrawBoard(Vector3{-8.0f, 8.0f, 0.0f});
    const char* title = LookupString(161);
    float scale = 18.0f;
    if (Brimsel::BitmapFont* font = g_globals.mainFont) {
        // Measured at size 1, so multiplying by the scale gives the drawn width. A title of width
        // 8 would take 144 at size 18 and is cut to size 16 to fit 128.
        const float width = font->MeasureWidth(Utf8Iterator(title));
        if (width * scale > 128.0f && width > 0.0f)
            scale = 128.0f / width;
    }
    DrawText(title, Vector3{p.x + 61.0f, p.y + 77.0f, p.z}, kShadow, scale, 15);
    DrawText(title, Vector3{p.x + 60.0f, p.y + 78.0f, p.z}, m_factColour.argb, scale, 15);
    DrawFact(Vector3{p.x - 4.0f, p.y - 2.0f, p.z}, 0.0f, 1.0e9f, 128.0f, 0xFF4B3228u);
}

void FruitFactControl::DrawOther()
{
    const Vector3& p = m_position;
    DrawBoard(Vector3{-1.0f, -8.0f, 0.0f});
    const bool english = g_globals.language == 0;
    DrawText(LookupString(161), english ? Offset(p, -66.0f, 42.0f) : Offset(p, -64.0f, 53.0f), m_factColour.argb, 16.0f,
             15, english ? 136.0f : 128.0f);
    // Other languages have the title 11 higher and the fact 4 higher than English.
    DrawFact(Offset(p, -64.0f, -14.0f + (english ? 0.0f : 4.0f)), 0.125f, 96.0f, 128.0f, kBrown);
    DrawTexturedQuad(m_factPicture,
                     Vector3{TextureWidth(m_factPicture) * 0.5f, TextureHeight(m_factPicture) * 0.5f, 1.0f}, 0.0f,
                     Offset(p, -77.0f, 61.0f), kWhite);
}

void FruitFactControl::DrawOverlay()
{
    const Vector3& p = m_position;
    DrawTexturedQuad(s_mentorHead, Vector3{TextureWidth(s_mentorHead) * 0.5f, TextureHeight(s_mentorHead) * 0.5f, 1.0f},
                     0.0f, Offset(p, 140.0f, 68.0f), kWhite);
    // The award waits for the last fruit. Its growth starts at the count plus one half, just as
    // UpdateZenReveal plays the achievement cue.
    if (m_page == 0 && g_globals.gameMode == GameMode::ZEN && m_awardTexture &&
        m_revealTimer > static_cast<float>(m_comboCount)) {
        const float s = PopIn(2.0f * (m_revealTimer - static_cast<float>(m_comboCount) - 0.5f));
        const float w = TextureWidth(m_awardTexture) + 1.0f;
        const float h = TextureHeight(m_awardTexture) + 1.0f;
        // Puts the award at the right end of the fruit row, but no further than 70 from the
        // middle: four fruits span 120 and give 60, less the board's shift of 8.
        const float x = std::min(ComboRowWidth(m_comboCount), 140.0f) * 0.5f - 8.0f;
        DrawTexturedQuad(m_awardTexture, Vector3{w * 0.5f * s, h * 0.5f * s, 1.0f}, 0.0f,
                         Offset(p, x, h * 0.25f + 37.0f), kWhite);
    }
}

void FruitFactControl::Draw(const Vector3&, int layerBit)
{
    if (layerBit == LayerBit(HUDLayer::LAYER_OVERLAY)) {
        DrawOverlay();
        return;
    }
    // Pages other than 0 draw nothing on the screen layer, though the mentor on the overlay layer
    // above is still drawn.
    if (layerBit != LayerBit(HUDLayer::LAYER_SCREEN) || m_page != 0)
        return;
    switch (g_globals.gameMode) {
    case GameMode::ZEN: DrawZen(); break;
    case GameMode::ARCADE: DrawArcade(); break;
    case GameMode::CLASSIC: DrawClassic(); break;
    default: DrawOther(); break;
    }
}

bool FruitFactControl::BuildClippedQuad(ImmediateVertex* vertices, const Vector3& centre, const Vector2& size,
                                        const float* clip, std::uint32_t colour)
{
    float top = centre.y + size.y * 0.5f;
    float vTop = 0.0f;
    float bottom = centre.y - size.y * 0.5f;
    float vBottom = 1.0f;
    // Cutting an edge moves its texture coordinate by the same share, so the picture is cropped
    // and not squashed. With the centre at 0, a height of 100 and a lower limit of -20, v becomes
    // 0.5 + 0.2 = 0.7.
    if (clip[3] > bottom) {
        bottom = clip[3];
        vBottom = 0.5f - (clip[3] - centre.y) / size.y;
    }
    if (clip[1] < top) {
        top = clip[1];
        vTop = 0.5f - (clip[1] - centre.y) / size.y;
    }
    // Covers a quad wholly outside the band and one with no height. It returns before anything is
    // written, which keeps the caller's vertices as they were.
    if (top <= bottom)
        return false;
    const float left = centre.x - size.x * 0.5f;
    const float right = centre.x + size.x * 0.5f;
    // Lower pair first, then upper, each left to right: the zigzag order of a triangle strip. The
    // caller's array must have room for four vertices.
    const float corners[4][4] = {{left, bottom, 0.0f, vBottom},
                                 {right, bottom, 1.0f, vBottom},
                                 {left, top, 0.0f, vTop},
                                 {right, top, 1.0f, vTop}};
    for (int i = 0; i < 4; ++i) {
        ImmediateVertex vertex;
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
        vertex.z = 0.0f;
        vertex.nz = 1.0f;
        vertex.diffuse = colour;
        vertex.u = corners[i][2];
        vertex.v = corners[i][3];
        vertices[i] = vertex;
    }
    return true;
}

std::string FruitFactControl::BuildChallengeText(const char* friendName)
{
    const char* suffix = "";
    switch (g_globals.gameMode) {
    case GameMode::CLASSIC: suffix = "'s Classic Mode"; break;
    case GameMode::ARCADE: suffix = "'s awesome new Arcade Mode"; break;
    case GameMode::ZEN: suffix = "'s Zen Mode"; break;
    default: break;
    }
    char text[1024];
    // A null name leaves the greeting blank, a mode without a suffix ends the sentence after the
    // game's name, and text beyond 1023 characters is cut off.
    std::snprintf(text, sizeof(text),
                  "Hey %s,\nI just got a score of %i this week in Zestrel%s. See if you can beat that!",
                  friendName ? friendName : "", g_globals.score, suffix);
    Brimsel::NetworkManager::GetInstance();
    return text;
}
