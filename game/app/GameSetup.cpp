/*
 * Brings the game up and takes it down again. Game::Init fills the first globals and hands over to
 * SetUpGame, which mounts files, reads the settings, opens the window and then runs LoadProfile,
 * SetUpPlay, the dojo and the screens. The steps share g_globals and lean on the ones before them:
 * the settings choose the language for the string tables, and the profile starts the font manager
 * that play loads its fonts after. TearDownGame closes the screens first, then play, and leaves
 * the engine managers for last.
 */
#include "engine/app/SystemManager.h"
#include "engine/app/WindowProcedure.h"
#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/FileSystem_Zip.h"
#include "engine/files/Folders.h"
#include "engine/files/ScrambleTable.h"
#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/MatrixManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/sound/SoundManagerPC.h"
#include "engine/text/FontManager.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/app/Game.h"
#include "game/app/ScreenSetup.h"
#include "game/hud/HudFonts.h"
#include "game/hud/HudRoundScreens.h"
#include "game/hud/SuperFruitControl.h"
#include "game/menus/dojo/BladeSoundService.h"
#include "game/menus/dojo/DojoSetup.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/round/GameState.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/services/PlayServices.h"
#include "game/play/splats/SplatEntity.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/awards/BonusAwardManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/scores/HighScoreTable.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/overlays/NotificationBannerMaker.h"

#include <cstring>

namespace {

// Only exact matches count: "fr" gives 2, but "fr-CA" is not in the table and gives 0, like other
// unlisted locales. Both Chinese entries share 13. The locale must not be null, since strcmp reads
// it.
std::uint8_t LanguageOfLocale(const char* locale)
{
    struct LocaleLanguage {
        const char* locale;
        std::uint8_t language;
    };
    static constexpr LocaleLanguage kTable[] = {
        {"fr", 2}, {"de", 4}, {"es", 3}, {"zh", 13}, {"zh-Hant", 13}, {"it", 5}, {"ko", 11}, {"ja", 12},
    };
    for (const LocaleLanguage& entry : kTable) {
        if (std::strcmp(locale, entry.locale) == 0)
            return entry.language;
    }
    return 0;
}

}  // namespace

void Game::MountFileSystems(const char* baseRoot, const char* saveRoot)
{
    // Data paths are relative to the install folder; without the setting
    // they resolve against the folder the program was started in.
    Brimsel::EnterInstallFolder("HKEY_LOCAL_MACHINE\\Software\\Tarnwell Studios\\Zestrel", "InstallFolder");

    // Starting from an empty list keeps a second call from mounting the same roots twice.
    // SetUpGame adds its own two file systems to this list, so this has to run before it or they
    // would be unmounted again.
    FileSystemList::UnmountAll();
    auto* base = new Brimsel::FileSystem_Direct;
    base->SetRoot(baseRoot, true);
    FileSystemList::Mount(base, 0, HashNameLower("base"));
    auto* save = new Brimsel::FileSystem_Direct;
    save->SetRoot(saveRoot, false);
    FileSystemList::Mount(save, 1, HashNameLower("save"));
}

void Game::Init(int, char**)
{
    ClearGameGlobals();
    // A first guess, stored after the clear so that it is not wiped. SetUpGame replaces it with
    // the language chosen from the stored settings before it loads the string tables.
    g_globals.language = LanguageOfLocale(GetLocale());
    SetPlatform("PC");
    SetCommandLineFlag(true);
    SetUpGame();
}

namespace {

BladeSoundService g_bladeSounds;

// Takes a change, not a new value: to bring a statistic to 0 the caller passes its current value
// negated, as LoadProfile does for the two sound switches.
std::int32_t AddPrimaryStat(const char* name, std::int32_t delta, bool notify)
{
    return g_globals.saveData->AddStat(name, HashNameLower(name), delta, false, notify);
}

// A post to the social network finished; 0 is success.
void OnPostResult(int result)
{
    if (result == 0)
        g_globals.saveData->AddStat("twitterbook_posts", HashNameLower("twitterbook_posts"), 1, true, true);
}

// The first flag is ignored. Whatever the second one says, no session is active afterwards.
void OnP2PCancelled(bool, bool value)
{
    g_globals.saveData->p2pCancelled = value;
    g_globals.p2pSessionActive = false;
}

// Needs a loaded save record: the session is counted in it and the critical counter starts from
// its critical chance, so LoadProfile calls this after SaveData::Load.
void ResetSession()
{
    g_globals.saveData->AddStat("sessions", HashNameLower("sessions"), 1, true, true);
    g_globals.bombSize = 50.0f;
    g_globals.bombCountdown = 0.0f;
    g_globals.screenFlashTimer = 0.0f;
    g_globals.stateIndex = 2;
    g_globals.destroyingControls = false;
    g_globals.gameTime = 0.0f;
    g_globals.criticalCounter = g_globals.saveData->criticalChance;
    g_globals.hasDropped = false;
    g_globals.roundStartPending = false;
    g_globals.p2pSessionActive = false;
    g_globals.upsideDown = false;
    g_globals.gameOverScreen = nullptr;
    g_globals.mainScreen = nullptr;
    g_globals.coins = 0;
    g_globals.coinsTotal = 0;
    g_globals.levelStartCoins = 0;
}

// The player's profile: the save record and what the session takes from it.
void LoadProfile()
{
    // A default for the time until the saved mode replaces it, just after the load.
    g_globals.gameMode = GameMode::CLASSIC;
    g_globals.reseedOnResume = false;
    g_globals.soundEffectPool = new SoundEffectPool;
    // The achievements hear every statistic the session counts from here on.
    AchievementManager::GetInstance();
    g_globals.saveData = new SaveData;
    g_globals.saveData->Load(GetGame()->GetVersion());
    g_globals.gameMode = g_globals.saveData->mode;
    ResetSession();
    AchievementManager::GetInstance()->SetBannerMaker(&NotificationBannerMaker::GetInstance());
    AchievementManager::GetInstance()->Load();
    BonusAwardManager::GetInstance()->Load();

    Brimsel::NetworkManager& network = Brimsel::NetworkManager::GetInstance();
    network.ApplyLocalisedDialogTexts();
    network.SetPostResultDelegate(Brimsel::NetworkManager::PostResultDelegate(&OnPostResult));
    network.SetP2PCancelledDelegate(Brimsel::NetworkManager::P2PCancelledDelegate(&OnP2PCancelled));
    network.Initialise(nullptr);
    network.ReadPreferredNetwork(*g_globals.saveData);
    // True just for the next call, which marks the record as cancelled and clears the flag again,
    // so the game starts with no session active.
    g_globals.p2pSessionActive = true;
    OnP2PCancelled(false, true);

    // A saved file holds 1 for a switched-off channel; the live statistics
    // go back to 0 and the next save raises them again.
    const std::int32_t soundOff = g_globals.saveData->GetStatByName("soundOff");
    const std::int32_t musicOff = g_globals.saveData->GetStatByName("musicOff");
    // With a stored soundOff of 1, soundOn becomes false and the call below adds -1; with a stored
    // 0, soundOn becomes true and the change is 0.
    g_globals.soundOn = soundOff == 0;
    g_globals.musicOn = musicOff == 0;
    AddPrimaryStat("soundOff", -soundOff, true);
    AddPrimaryStat("musicOff", -musicOff, true);

    Brimsel::SoundManagerPC& sound = Brimsel::SoundManagerPC::GetInstance();
    // The engine comes with the game state's first frame; the manager keeps
    // these levels until then.
    sound.SetMusicVolume(static_cast<float>(g_globals.saveData->musicVolume) / 100.0f);
    // Volumes are saved as percentages: 75 becomes 0.75. The cast comes before the division, which
    // would otherwise be at risk of losing the fraction if the divisor were ever made an integer.
    sound.SetSoundEffectVolume(static_cast<float>(g_globals.saveData->sfxVolume) / 100.0f);
    // Before the dojo's items load, so that the equipped blade's look stays.
    ResetBladeStyle();

    // Has to come before SetUpPlay, which loads the shared fonts.
    Brimsel::FontManager::GetInstance().Init(1.0f, 1.0f);
}

// What the game state plays with: particles, fruit, bombs, blades and
// splats, and what it takes from the game object.
void SetUpPlay()
{
    ParticleManager::GetInstance().LoadDefinitions();
    PowerUpManager::GetInstance().LoadDefinitions();
    // Owned through the globals until TearDownPlay deletes it.
    g_globals.camera = new FruitCamera;
    g_globals.camera->SetProjection(1.0f, 10000.0f, 16.95f, 11.3f);
    g_globals.pointerX = 0.0f;
    g_globals.pointerY = 0.0f;
    g_globals.pointerPressed = false;
    g_globals.pointerReleased = false;
    g_globals.pointerDown = false;
    // No round controls exist yet. HudRoundScreens::CreateControls sets this, and HudPowerService
    // checks for null until then.
    g_globals.timeControl = nullptr;
    // The definitions must be in place before SetUpScreens, which walks the fruit table to preload
    // the impact sounds.
    LoadFruitDefinitions();
    LoadFruitModels();
    LoadBombResources();
    LoadSlashResources();
    LoadSplatResources();
    // The same version that SaveData::Load was given, so that loading and saving agree on it.
    SetSaveVersion(GetGame()->GetVersion());
    SetLogoSource(&GetOrLoadLogoTexture);
    LoadSharedFonts();
    InstallHud(true);
    SuperFruitControl::Setup();
}

// Runs roughly backwards through SetUpPlay: the HUD is uninstalled before the fonts it draws with
// are deleted, and the splat, slash, bomb and fruit resources go in the reverse of their loading
// order.
void TearDownPlay()
{
    SuperFruitControl::Shutdown();
    InstallHud(false);
    UnloadSharedFonts();
    SetLogoSource(nullptr);
    PowerUpManager::GetInstance().ReleaseAll();
    delete g_globals.camera;
    g_globals.camera = nullptr;
    UnloadSplatResources();
    UnloadSlashResources();
    UnloadBombResources();
    UnloadFruitResources();
}

}  // namespace

void SetUpGame()
{
    // Switched on first, so that it is in force before anything below reads a file.
    SetXmlScrambling(true);
    g_systemManager.Init();
    MatrixManager::Reset();

    auto* archive = new Brimsel::FileSystem_Zip;
    archive->OpenArchive();
    FileSystemList::Mount(archive, 0, HashNameLower("zip"));
    auto* unnamed = new Brimsel::FileSystem_Direct;
    unnamed->SetRoot(nullptr, false);
    FileSystemList::Mount(unnamed, 0, 0);

    // The stored display and language settings, before the window opens.
    Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    auto* settings = new SystemSettings(display);
    settings->Load();
    g_globals.systemSettings = settings;
    g_globals.language = settings->ChooseLanguage(SystemSettings::IsUserLocaleFrench());
    const std::uint16_t width = settings->m_width;
    const std::uint16_t height = settings->m_height;
    const bool fullScreen = settings->m_fullscreen;
    const bool wideScreen = settings->m_widescreen;

    // The flag alone picks the shape; the stored size does not affect it. A 1920 by 1080 setting
    // with the flag on still gives 16:10.
    if (wideScreen)
        display.SetAspectRatio(16, 10);
    else
        display.SetAspectRatio(4, 3);
    // The vertical range comes first, then the horizontal one: a 1024 by 768 setting passes 0,
    // 768, 0, 1024.
    display.SetScreenRect(0, height, 0, width);
    display.ShowCursor(true);

    LoadStringTables(g_globals.language, ReadStringTableFile);

    // Routed before the window exists, because Windows already sends a window messages while it is
    // being created.
    Brimsel::RouteWindowEvents(display);
    display.CreateWindowAndDevice(nullptr, "Zestrel", fullScreen, 101);
    display.SetClearColour(Colour{0xFF000000u});
    display.SetLightDirection(Vector3{0.0f, -10.0f, -5.0f});

    Brimsel::InputManager::GetInstance().CreateDevices();
    HighScoreTable::GetInstance();
    LoadProfile();
    SetUpPlay();
    g_globals.backIconTexture = LoadLocalisedTexture("back_icon.tex");
    SetUpDojo();
    // Only lends a pointer to a static object; TearDownGame takes it back and nothing deletes it.
    SetProgressService(&g_bladeSounds);
    SetUpScreens();
}

// Screens and play let go of their textures and resources while the file systems, strings and
// engine managers are still up. Each deleted global is set to null at once, so later shut-down
// code finds null rather than a freed object.
void TearDownGame()
{
    TearDownScreens();
    TearDownPlay();
    HighScoreTable::GetInstance().Clear();
    Brimsel::NetworkManager::GetInstance().Shutdown();
    AchievementManager::GetInstance()->Clear();
    ShutDownDojo();
    SetProgressService(nullptr);
    // Deleted only after the achievements, the network and the dojo have closed, so that they can
    // still reach the record while doing so.
    delete g_globals.saveData;
    g_globals.saveData = nullptr;
    delete g_globals.systemSettings;
    g_globals.systemSettings = nullptr;
    delete g_globals.soundEffectPool;
    g_globals.soundEffectPool = nullptr;
    g_globals.backIconTexture = nullptr;
    FileSystemList::UnmountAll();
    UnloadStringTables();
    Brimsel::InputManager::GetInstance().Shutdown();
    Brimsel::DisplayManagerPC::Instance().Shutdown();
    Brimsel::SoundManagerPC::GetInstance().Shutdown();
    g_systemManager.Shutdown();
    Brimsel::FontManager::GetInstance().Shutdown();
}
