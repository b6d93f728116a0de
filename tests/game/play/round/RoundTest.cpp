// Whole rounds played frame by frame through the game state: the shipped
// waves and fruit, a fixed dt, reseeded generators and a scripted player
// whose swipes come in as touch contacts.
#include "game/play/round/GameState.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/FileSystem_Zip.h"
#include "engine/files/ScrambleTable.h"
#include "engine/files/XmlFile.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/items/GameBackground.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "platform/input/InputContext.h"
#include "platform/system/ManualClock.h"
#include "tests/game/play/round/RecordingRoundScreens.h"
#include "tests/game/play/round/RoundHarness.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Touch = Brimsel::InputDevicePCTouch;

constexpr const char* kVersion = "1.6.1";

// What a round leaves to compare: the throws seen, the score and the frame
// of its game-over screen.
struct RoundTrace {
    std::vector<int> listedFruit;
    std::int32_t score = 0;
    int endFrame = -1;
    bool operator==(const RoundTrace&) const = default;
};

class RoundTest : public RoundHarness {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // The program's set-up as far as the game state needs it, then its first
    // frame.
    void Start(bool loadSave = false)
    {
        m_advanceClock = true;
        m_save = SaveData();
        ResetRoundGlobals(m_save, m_cues);
        g_globals.systemSettings = &m_settings;
        g_globals.camera = new FruitCamera;
        g_globals.criticalCounter = m_save.criticalChance;
        ASSERT_NO_FATAL_FAILURE(MountPack());
        auto* writable = new Brimsel::FileSystem_Direct;
        writable->SetRoot(nullptr, false);
        FileSystemList::Mount(writable, 0, 0);
        if (loadSave) {
            m_save.Load(kVersion);
            g_globals.gameMode = m_save.mode;
        }
        ASSERT_NO_FATAL_FAILURE(OpenInputAndFruit());
        SetRoundScreens(&m_screens);
        SetSaveVersion(kVersion);
        GameState::Init(0);
        if (!loadSave) {
            // As the title screen does before its scene; the wave manager
            // lives for the whole program, so this also forgets the run before.
            WaveManager::GetInstance().Reset(false);
            g_globals.menuMode = true;
        }
        m_touch = Touch::GetGlobal();
        ASSERT_NE(m_touch, nullptr);
        m_frame = 0;
        m_swipe = 0;
    }

    void Stop()
    {
        GameState::Exit();
        delete g_globals.camera;
        g_globals.camera = nullptr;
        SetRoundScreens(nullptr);
        CloseInputAndPack();
    }

    // A bomb has been thrown and is still in play.
    static bool AnyBombInFlight()
    {
        for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBomb)) {
            if (!entity->HasFlags(kEntityDead) && static_cast<const Bomb*>(entity)->m_throwDelay <= 0.0f)
                return true;
        }
        return false;
    }

    // The scripted player: a swipe of three frames across the first fruit in
    // flight well inside the screen while no bomb flies; with bombs
    // true, across a bomb in reach first.
    void Play(bool bombs = false)
    {
        if (bombs && m_swipe == 0 && Aim(kEntityBomb))
            return;
        if (m_swipe == 1) {
            m_touch->AddContact(1, Touch::kContactMove, PixelX(m_target.x + 45.0f), PixelY(m_target.y));
            ++m_swipe;
            return;
        }
        if (m_swipe == 2) {
            m_touch->AddContact(1, Touch::kContactUp, PixelX(m_target.x + 45.0f), PixelY(m_target.y));
            m_swipe = 0;
            return;
        }
        Aim(kEntityFruit);
    }

    // Starts a swipe toward the first entity of the type in reach.
    bool Aim(std::int32_t type)
    {
        for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(type)) {
            const Vector3 at = entity->m_position;
            if (std::fabs(at.x) > 150.0f || at.y < -120.0f || at.y > 120.0f)
                continue;
            if (type == kEntityFruit) {
                const auto* fruit = static_cast<const Fruit*>(entity);
                if (fruit->m_sliced || fruit->m_throwDelay > 0.0f || AnyBombInFlight())
                    continue;
            } else if (static_cast<const Bomb*>(entity)->m_throwDelay > 0.0f) {
                continue;
            }
            m_target = {at.x + entity->m_velocity.x, at.y + entity->m_velocity.y, 0.0f};
            m_touch->AddContact(1, Touch::kContactDown, PixelX(m_target.x - 45.0f), PixelY(m_target.y));
            m_swipe = 1;
            return true;
        }
        return false;
    }

    // Whole fruit in flight, not yet cut.
    static std::vector<Vector3> FruitInFlight()
    {
        std::vector<Vector3> positions;
        for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
            if (!static_cast<Fruit*>(entity)->m_sliced && !entity->HasFlags(kEntityDead))
                positions.push_back(entity->m_position);
        }
        return positions;
    }

    // Plays on until fruit are in flight.
    void PlayUntilFruitFly()
    {
        for (int i = 0; i < 600 && FruitInFlight().size() < 2; ++i) {
            Play();
            Frame();
        }
    }

    // A CLASSIC round: slicing for a while, then letting the fruit fall.
    RoundTrace PlayClassicRound(int slicingFrames, int maxFrames)
    {
        RoundTrace trace;
        StartRoundOf(GameMode::CLASSIC);
        for (int i = 0; i < maxFrames && m_screens.m_gameOvers.empty(); ++i) {
            // A swipe under way is finished; no new one starts.
            if (i < slicingFrames || m_swipe != 0)
                Play();
            Frame();
            trace.listedFruit.push_back(static_cast<int>(EntityManager::GetInstance().CountOfType(kEntityFruit)));
        }
        trace.score = g_globals.score;
        trace.endFrame = m_screens.m_gameOvers.empty() ? -1 : m_frame;
        return trace;
    }

    ScopedValue<GameGlobals> m_globals{g_globals};
    ScopedXmlScrambling m_scrambling{true};
    SaveData m_save;
    SystemSettings m_settings{Brimsel::DisplayManagerPC::Instance()};
    SoundEffectPool m_cues;
    RecordingRoundScreens m_screens;
};

TEST_F(RoundTest, SetUpBuildsTheWorldOnceAndAReserveOfEntities)
{
    EXPECT_EQ(m_screens.m_created, 1);
    GameState::Init(0);
    EXPECT_EQ(m_screens.m_created, 1) << "a second enter changes nothing";
    EXPECT_TRUE(g_globals.menuMode);
    EXPECT_FLOAT_EQ(g_globals.menuSlide, -1.0f);
    Frame();
    EXPECT_EQ(EntityManager::GetInstance().GetPoolCount(), 90u);
    for (int mode = 0; mode < WaveManager::kModeCount; ++mode)
        EXPECT_FALSE(WaveManager::GetInstance().m_waves[static_cast<std::size_t>(mode)].empty()) << mode;
    EXPECT_FALSE(WaveManager::GetInstance().m_globalProbabilities.empty());
    for (const char* texture : {"gb_game.tex", "hud_fruit.tex", "score.tex", "new_best_score.tex", "TL_logo.tex"})
        EXPECT_FALSE(LocalisedTexturePath(texture).empty()) << texture;
}

// The background the item set-up equipped is the one the game state keeps;
// without one it loads the default.
TEST_F(RoundTest, TheEquippedBackgroundStaysThroughTheSetUp)
{
    const Brimsel::SmartPtr<Brimsel::Texture> plain = GetGameBackground();
    ASSERT_NE(plain, nullptr);
    GameState::Exit();
    EXPECT_EQ(GetGameBackground(), nullptr);
    LoadGameBackground("bg_dusk");
    const Brimsel::SmartPtr<Brimsel::Texture> dusk = GetGameBackground();
    ASSERT_NE(dusk, nullptr);
    EXPECT_NE(dusk.Get(), plain.Get());
    GameState::Init(0);
    EXPECT_EQ(GetGameBackground().Get(), dusk.Get());
}

// Swipes slice thrown fruit and the score grows.
TEST_F(RoundTest, SwipesSliceThrownFruitAndTheScoreGrows)
{
    StartRoundOf(GameMode::CLASSIC);
    std::int32_t scoreBefore = 0;
    for (int i = 0; i < 60 * 20 && m_screens.m_gameOvers.empty(); ++i) {
        if (i == 60 * 5)
            scoreBefore = g_globals.score;
        Play();
        Frame();
    }
    EXPECT_GT(scoreBefore, 0);
    EXPECT_GT(g_globals.score, scoreBefore);
}

// Fruit that nobody cuts fall out of play; the third miss ends the round with
// one game-over screen.
TEST_F(RoundTest, TheThirdMissEndsAClassicRoundOnce)
{
    const RoundTrace trace = PlayClassicRound(0, 60 * 120);
    ASSERT_EQ(m_screens.m_gameOvers, std::vector<std::int32_t>{-1});
    EXPECT_EQ(g_globals.misses, 3);
    EXPECT_EQ(trace.score, 0);
    EXPECT_TRUE(g_globals.menuMode);
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(m_screens.m_gameOvers.size(), 1u) << "the round ends once";
}

TEST_F(RoundTest, ABombCutRunsItsCountdownAndEndsTheRoundOnce)
{
    StartRoundOf(GameMode::CLASSIC);
    for (int i = 0; i < 60 * 60 && !(g_globals.bombCountdown > 0.0f); ++i) {
        Play(true);
        Frame();
    }
    ASSERT_GT(g_globals.bombCountdown, 0.0f) << "no bomb was cut";
    EXPECT_GT(g_globals.bombCountdown, 3.0f);
    EXPECT_EQ(m_save.GetStat(HashNameLower("bomb")), 1);
    EXPECT_TRUE(m_screens.m_gameOvers.empty());
    for (int i = 0; i < 60 * 5; ++i)
        Frame();
    EXPECT_EQ(m_screens.m_gameOvers, std::vector<std::int32_t>{-1});
    EXPECT_FLOAT_EQ(g_globals.bombCountdown, 0.0f);
}

TEST_F(RoundTest, AnArcadeRoundEndsOnceAtTimeUp)
{
    StartRoundOf(GameMode::ARCADE);
    for (int i = 0; i < 60 * 59; ++i)
        Frame();
    EXPECT_TRUE(m_screens.m_gameOvers.empty());
    for (int i = 0; i < 60 * 5; ++i)
        Frame();
    EXPECT_EQ(m_screens.m_gameOvers, std::vector<std::int32_t>{2});
}

TEST_F(RoundTest, TheSameScriptGivesTheSameRound)
{
    const RoundTrace first = PlayClassicRound(60 * 20, 60 * 90);
    Stop();
    m_screens = RecordingRoundScreens();
    Start();
    const RoundTrace second = PlayClassicRound(60 * 20, 60 * 90);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.endFrame, -1);
}

// A round saved in the middle comes back at the next start paused in the
// same wave, with the same throws to come, the same fruit in flight and the
// same score.
TEST_F(RoundTest, ARoundSavedMidwayIsRestoredWhereItStood)
{
    StartRoundOf(GameMode::CLASSIC);
    for (int i = 0; i < 60 * 15; ++i) {
        Play();
        Frame();
    }
    PlayUntilFruitFly();
    ASSERT_TRUE(m_screens.m_gameOvers.empty());
    ASSERT_TRUE(SaveGame(true));

    WaveManager& waves = WaveManager::GetInstance();
    const std::int32_t score = g_globals.score;
    const std::int32_t waveCounter = waves.m_waveCounter;
    const std::int32_t waveIndex = waves.m_currentWave->index;
    std::vector<std::int32_t> pending;
    for (const Spawn& spawn : waves.m_currentWave->spawns)
        pending.push_back(spawn.pending);
    const std::vector<Vector3> inFlight = FruitInFlight();
    ASSERT_FALSE(inFlight.empty());
    g_gameState.saveInProgress = true;  // the exit of the first run saves nothing more
    Stop();

    m_screens = RecordingRoundScreens();
    Start(true);
    EXPECT_TRUE(g_globals.paused);
    EXPECT_EQ(g_globals.score, score);
    EXPECT_EQ(waves.m_waveCounter, waveCounter);
    ASSERT_NE(waves.m_currentWave, nullptr);
    EXPECT_EQ(waves.m_currentWave->index, waveIndex);
    for (std::size_t i = 0; i < pending.size(); ++i)
        EXPECT_EQ(waves.m_currentWave->spawns[i].pending, pending[i]);
    const std::vector<Vector3> restored = FruitInFlight();
    ASSERT_EQ(restored.size(), inFlight.size());
    for (std::size_t i = 0; i < restored.size(); ++i) {
        EXPECT_NEAR(restored[i].x, inFlight[i].x, 1e-3f);
        EXPECT_NEAR(restored[i].y, inFlight[i].y, 1e-3f);
    }

    // Resumed, the round goes on and ends as rounds do.
    g_gameState.resumeRequested = true;
    for (int i = 0; i < 60 * 120 && m_screens.m_gameOvers.empty(); ++i)
        Frame();
    EXPECT_FALSE(g_globals.paused);
    EXPECT_EQ(m_screens.m_gameOvers.size(), 1u);
}

// Every save writes the inventory, the save record and the settings, each
// scrambled and whole: nothing half written stays behind, and a file that
// cannot be replaced fails the save while the others are still written.
TEST_F(RoundTest, ASaveWritesItsThreeFilesWholeAndScrambled)
{
    StartRoundOf(GameMode::CLASSIC);
    for (int i = 0; i < 60 * 8; ++i) {
        Play();
        Frame();
    }
    g_globals.coins = 12;
    m_settings.m_language = 1;
    ASSERT_TRUE(SaveGame(true));

    struct Written {
        const char* name;
        const char* root;
        const char* element;  // null: the root
        const char* attribute;
        int value;
    };
    const auto check = [](const Written& file) {
        SCOPED_TRACE(file.name);
        std::string path;
        ASSERT_TRUE(BuildSavePath(file.name, path));
        const std::string bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.find(file.root), std::string::npos) << "written in the clear";
        TiXmlDocument document;
        ASSERT_TRUE(LoadFile(document, path.c_str()));
        const TiXmlElement* element = document.FirstChildElement(file.root);
        ASSERT_NE(element, nullptr);
        if (file.element != nullptr)
            element = element->FirstChildElement(file.element);
        ASSERT_NE(element, nullptr);
        int value = -1;
        element->QueryIntAttribute(file.attribute, &value);
        EXPECT_EQ(value, file.value);
    };
    ASSERT_GT(g_globals.score, 0);
    for (const Written& file : {Written{"ItemSave.xml", "item_save_file", nullptr, "coins", 12},
                                Written{"VaradoZuziRO.xml", "save_file", "state", "score", g_globals.score},
                                Written{"ZLSystemSave.xml", "save_file", "locale", "language", 1}})
        check(file);
    const std::filesystem::path folder = std::filesystem::path(GetSaveFilePath()).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // The inventory's place taken by a folder: the save says it failed, the
    // other two files still take the new values.
    std::string items;
    ASSERT_TRUE(BuildSavePath(ItemManager::kSaveFile, items));
    std::filesystem::remove(items);
    std::filesystem::create_directory(items);
    m_settings.m_language = 0;
    g_globals.coins = 30;
    EXPECT_FALSE(SaveGame(true));
    check({"ZLSystemSave.xml", "save_file", "locale", "language", 0});
    check({"VaradoZuziRO.xml", "save_file", "state", "score", g_globals.score});
    std::filesystem::remove(items);
}

// The save file's "state" element: its attributes in the writer's order,
// then the wave state, then one "ent" per fruit in flight, per bomb and per
// blast, each with its attributes in order.
TEST_F(RoundTest, TheSavedRoundIsWrittenInItsLayout)
{
    StartRoundOf(GameMode::CLASSIC);
    for (int i = 0; i < 60 * 12; ++i) {
        Play();
        Frame();
    }
    PlayUntilFruitFly();
    ASSERT_TRUE(SaveGame(true));
    TiXmlDocument document;
    ASSERT_TRUE(LoadFile(document, GetSaveFilePath().c_str()));
    const TiXmlElement* state = document.FirstChildElement("save_file")->FirstChildElement("state");
    ASSERT_NE(state, nullptr);
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = state->FirstAttribute(); a != nullptr; a = a->Next())
        names.emplace_back(a->Name());
    const std::vector<std::string> leading = {"hasDropped",       "score",           "misses", "mode",
                                              "consecutiveCount", "consecutiveType", "timer",  "globalWaveDt"};
    ASSERT_GE(names.size(), leading.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8), leading);
    EXPECT_EQ(names.back(), "shake_max_time");

    const TiXmlElement* child = state->FirstChildElement();
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->Value(), "wave_info");
    int fruitKinds = GetFruitCount();
    bool bombsStarted = false;
    int ents = 0;
    for (const TiXmlElement* ent = child->NextSiblingElement(); ent != nullptr; ent = ent->NextSiblingElement()) {
        EXPECT_STREQ(ent->Value(), "ent");
        ++ents;
        int type = 0;
        ent->QueryIntAttribute("type", &type);
        std::vector<std::string> attributes;
        for (const TiXmlAttribute* a = ent->FirstAttribute(); a != nullptr; a = a->Next())
            attributes.emplace_back(a->Name());
        if (type >= 0) {
            EXPECT_FALSE(bombsStarted && type < fruitKinds) << "fruit are written before bombs";
            bombsStarted = bombsStarted || type >= fruitKinds;
            EXPECT_EQ(attributes, (std::vector<std::string>{"pos", "vel", "grav", "type", "hit", "wait"}));
        } else {
            EXPECT_EQ(attributes, (std::vector<std::string>{"pos", "wait", "type"}));
        }
    }
    EXPECT_GT(ents, 0);
}

// A damaged save starts without a game in progress and keeps the player's
// other progress: the backup is read when the file does not parse, and
// values that do not fit the waves and fruit count as no game.
TEST_F(RoundTest, ADamagedSaveStartsWithoutAGameAndKeepsTheProgress)
{
    m_save.AddStat("games", HashNameLower("games"), 7, true, false);
    m_save.modeHighScores[GameMode::CLASSIC] = 321;
    ASSERT_TRUE(SaveGame(false));
    StartRoundOf(GameMode::CLASSIC);
    for (int i = 0; i < 60 * 12; ++i) {
        Play();
        Frame();
    }
    ASSERT_TRUE(SaveGame(true));
    g_gameState.saveInProgress = true;
    const std::string path = GetSaveFilePath();
    std::string saved;
    {
        std::ifstream in(path, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(saved.size(), 100u);
    std::string hostile;
    {
        TiXmlDocument document;
        ASSERT_TRUE(LoadFile(document, path.c_str()));
        TiXmlElement* wave = document.FirstChildElement("save_file")
                                 ->FirstChildElement("state")
                                 ->FirstChildElement("wave_info")
                                 ->FirstChildElement("wave");
        ASSERT_NE(wave, nullptr);
        wave->SetAttribute("index", 999);
        TiXmlPrinter printer;
        document.Accept(&printer);
        hostile = printer.CStr();
    }
    Stop();

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const auto writeRaw = [&path](const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    };
    const Case cases[] = {
        {"truncated", [&] { writeRaw(saved.substr(0, saved.size() / 2)); }},
        {"flipped byte",
         [&] {
             // The first byte of the "state" element's name turned into a
             // byte that is no text at all.
             std::string clear = saved;
             ScrambleBytes(reinterpret_cast<std::uint8_t*>(clear.data()), clear.size(), 0);
             const std::size_t at = clear.find("<state");
             ASSERT_NE(at, std::string::npos);
             clear[at + 1] = static_cast<char>(0xFF);
             ScrambleBytes(reinterpret_cast<std::uint8_t*>(clear.data()), clear.size(), 0);
             writeRaw(clear);
         }},
        {"hostile wave",
         [&] {
             TiXmlDocument document;
             document.Parse(hostile.c_str());
             ASSERT_TRUE(SaveFile(document, path.c_str()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_screens = RecordingRoundScreens();
        ClearGameGlobals();
        auto* writable = new Brimsel::FileSystem_Direct;
        writable->SetRoot(nullptr, false);
        FileSystemList::Mount(writable, 0, 0);
        c.damage();
        FileSystemList::UnmountAll();
        Start(true);
        EXPECT_FALSE(g_globals.paused);
        EXPECT_EQ(g_globals.score, 0);
        EXPECT_TRUE(g_globals.menuMode);
        EXPECT_TRUE(FruitInFlight().empty());
        EXPECT_EQ(m_save.GetStat(HashNameLower("games")), 7);
        EXPECT_EQ(m_save.modeHighScores[GameMode::CLASSIC], 321);
        g_gameState.saveInProgress = true;
        Stop();
    }
    Start();
}

TEST_F(RoundTest, PausingAndMenuBombsWaitForARoundInPlay)
{
    for (int i = 0; i < 50; ++i)
        Frame();
    PauseGame(false);
    EXPECT_FALSE(g_globals.paused) << "the title menu cannot be paused";
    BombHit(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(g_globals.bombCountdown, 0.0f) << "a menu bomb starts no countdown";
    StartBombFlash(0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(g_globals.bombCountdown, 2.0f);
    EXPECT_TRUE(g_gameState.flashOnly);
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_TRUE(m_screens.m_gameOvers.empty()) << "a flash ends no round";

    StartRoundOf(GameMode::CLASSIC);
    PauseGame(false);
    EXPECT_TRUE(g_globals.paused);
    EXPECT_EQ(m_screens.m_pauseState, 3);
    EXPECT_EQ(m_screens.m_mainState, 17);
    EXPECT_EQ(m_screens.m_forcedPauses, 1);
    const std::int32_t waves = WaveManager::GetInstance().m_waveCounter;
    const float delay = WaveManager::GetInstance().m_waveDelay;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(WaveManager::GetInstance().m_waveCounter, waves) << "the waves stand still in the pause";
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_waveDelay, delay);
    g_gameState.resumeRequested = true;
    Frame();
    EXPECT_FALSE(g_globals.paused);
}

// With sound and music off each saved file carries the live counts plus
// one; a save without the session never marks the round resumable.
TEST_F(RoundTest, SavesCountSwitchedOffSoundAndKeepTheLiveRecord)
{
    StartRoundOf(GameMode::CLASSIC);
    for (int i = 0; i < 120; ++i)
        Frame();
    g_globals.soundOn = false;
    g_globals.musicOn = false;
    m_save.AddStat("soundOff", HashNameLower("soundOff"), 4, false, false);
    ASSERT_TRUE(SaveGame(false));
    EXPECT_EQ(m_save.GetStat(HashNameLower("soundOff")), 4) << "the live record is not changed";
    SaveData written;
    written.Load(kVersion);
    EXPECT_EQ(written.GetStat(HashNameLower("soundOff")), 5);
    EXPECT_EQ(written.GetStat(HashNameLower("musicOff")), 1);
    EXPECT_FALSE(written.sessionResumable);
    EXPECT_TRUE(written.savedWaves.empty());
}

// A CLASSIC game ending on the day after the last one raises the day
// streak; one that skips a day starts it again at 1; one between 02:00 and
// 04:59 counts as played at grave-yard time.
TEST_F(RoundTest, GameOverCountsDayStreaksAndLateGames)
{
    Platform::ScopedManualClock clock;
    std::tm now{};
    now.tm_year = 126;
    now.tm_yday = 100;
    now.tm_hour = 3;
    clock->SetLocalTime(now);
    const std::int32_t today = 100 + 365 * 126;
    struct Row {
        std::int32_t lastDay;
        std::int32_t streakBefore;
        std::int32_t streakAfter;
    };
    for (const Row row : {Row{today - 1, 4, 5}, Row{today - 3, 4, 1}, Row{today - 3, 0, 1}}) {
        m_save.EraseStat(HashNameLower("CLASSIC_days"));
        if (row.streakBefore > 0)
            m_save.AddStat("CLASSIC_days", HashNameLower("CLASSIC_days"), row.streakBefore, true, false);
        m_save.dayOfLastGame[GameMode::CLASSIC] = row.lastDay;
        g_globals.gameMode = GameMode::CLASSIC;
        GameOver(-1, -1.0f);
        EXPECT_EQ(m_save.GetStat(HashNameLower("CLASSIC_days")), row.streakAfter) << row.lastDay - today;
        EXPECT_EQ(m_save.dayOfLastGame[GameMode::CLASSIC], today);
        EXPECT_TRUE(g_globals.menuMode);
    }
    EXPECT_EQ(m_save.GetStat(HashNameLower("games_at_grave_yard_time")), 3);
}

}  // namespace
