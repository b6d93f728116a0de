#pragma once

// The steps a player's visit shares in every whole-game test: the title
// settling, the mode choice, a round started by its fruit, fruit cut in
// flight, the game-over screen's retry and quit, and the saves read back.
#include "tests/game/app/WholeGameSession.h"

#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/XmlFile.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/shared/GameMode.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

class WholeGameSteps : public testing::Test {
protected:
    using AssertionResult = testing::AssertionResult;
    static constexpr int kSeconds = 60;  // frames

    // A button that has popped in fully, and the world running: during a
    // bomb flash the blades cut nothing.
    static bool ReadyToCut(const MenuButton* button)
    {
        return button != nullptr && button->m_popAngle == MenuButton::kFullPopAngle && g_globals.bombCountdown <= 0.0f;
    }

    // The title has settled with its three fruit to cut.
    AssertionResult TitleShown()
    {
        const bool shown = m_session.RunUntil(20 * kSeconds, [] {
            const MainScreen* title = g_globals.mainScreen;
            return title != nullptr && title->m_state == MainScreen::kShown && ReadyToCut(title->m_newGameButton) &&
                ReadyToCut(title->m_dojoButton) && ReadyToCut(title->m_quitButton);
        });
        if (!shown)
            return testing::AssertionFailure() << "the title never showed its buttons (title state "
                                               << (g_globals.mainScreen ? g_globals.mainScreen->m_state : -1) << ")";
        return testing::AssertionSuccess();
    }

    AssertionResult OpenModeChoice()
    {
        m_session.SwipeAcross(g_globals.mainScreen->m_newGameButton->m_position);
        const bool shown = m_session.RunUntil(10 * kSeconds, [] {
            const GameModeScreen* modes = GameDriver::FindListed<GameModeScreen>();
            return modes != nullptr && modes->m_state == GameModeScreen::MODE_SHOWN;
        });
        if (!shown)
            return testing::AssertionFailure() << "cutting the new-game fruit never brought the mode choice";
        return testing::AssertionSuccess();
    }

    // Cuts the mode choice's fruit of that name and waits for the round.
    AssertionResult StartRound(const char* fruit, int mode)
    {
        const int type = ScreenServices::GetInstance().FindFruitIndex(fruit);
        const MenuButton* button = nullptr;
        if (!m_session.RunUntil(kSeconds, [&button, type] {
                button = ListedButtonOfFruit(type);
                return ReadyToCut(button);
            }))
            return testing::AssertionFailure() << "the mode choice shows no " << fruit << " for mode " << mode;
        m_session.SwipeAcross(button->m_position);
        if (!m_session.RunUntil(10 * kSeconds, [] { return RoundInPlay(); }))
            return testing::AssertionFailure()
                << "cutting the " << fruit << " never started a round (menu slide " << g_globals.menuSlide << ")";
        if (g_globals.gameMode != mode)
            return testing::AssertionFailure() << "the round is of mode " << g_globals.gameMode << ", not " << mode;
        return testing::AssertionSuccess();
    }

    // The game-over screen has recorded the game and offers retry and quit.
    AssertionResult ResultsOffered(int frames)
    {
        const bool results = m_session.RunUntil(frames, [] {
            const GameOverScreen* over = g_globals.gameOverScreen;
            return over != nullptr && over->m_state == GameOverScreen::kResults && over->m_resultsRecorded &&
                ReadyToCut(over->m_retryButton) && ReadyToCut(over->m_quitButton);
        });
        if (!results)
            return testing::AssertionFailure()
                << "the game-over screen never offered retry and quit (state "
                << (g_globals.gameOverScreen ? g_globals.gameOverScreen->m_state : -1) << ")";
        return testing::AssertionSuccess();
    }

    AssertionResult Retry()
    {
        const int mode = g_globals.gameMode;
        m_session.SwipeAcross(g_globals.gameOverScreen->m_retryButton->m_position);
        if (!m_session.RunUntil(20 * kSeconds, [] { return g_globals.gameOverScreen == nullptr && RoundInPlay(); }))
            return testing::AssertionFailure() << "cutting the retry fruit never started a new round";
        if (g_globals.score != 0 || g_globals.misses != 0 || g_globals.gameMode != mode)
            return testing::AssertionFailure() << "the new round starts at score " << g_globals.score << " with "
                                               << int{g_globals.misses} << " misses in mode " << g_globals.gameMode;
        return testing::AssertionSuccess();
    }

    AssertionResult QuitToTitle()
    {
        m_session.SwipeAcross(g_globals.gameOverScreen->m_quitButton->m_position);
        if (!m_session.RunUntil(20 * kSeconds, [] { return g_globals.gameOverScreen == nullptr; }))
            return testing::AssertionFailure() << "cutting the quit bomb never closed the game-over screen";
        return TitleShown();
    }

    // A played round: no menu, the menu slid away, not paused.
    static bool RoundInPlay()
    {
        return !g_globals.menuMode && !g_globals.paused && g_globals.menuSlide == 0.0f &&
            GameDriver::FindListed<GameModeScreen>() == nullptr && g_globals.gameOverScreen == nullptr;
    }

    static MenuButton* ListedButtonOfFruit(int fruitType)
    {
        MenuButton* found = nullptr;
        g_globals.controlList->ForEach([&found, fruitType](HUDControl* control) {
            auto* button = dynamic_cast<MenuButton*>(control);
            if (found == nullptr && button != nullptr && button->m_fruitType == fruitType)
                found = button;
        });
        return found;
    }

    // One quick stroke through up to `most` whole fruit in reach, from left
    // to right, each met where it will be when the finger gets there; the
    // number of fruit aimed at, 0 when fewer than `least` are in reach or a
    // bomb flies (then one frame passes).
    int SwipeThroughFruit(std::size_t most = 1, std::size_t least = 1)
    {
        constexpr int kFramesPerLeg = 2;
        EntityManager& entities = EntityManager::GetInstance();
        for (Brimsel::Entity* entity : entities.GetList(kEntityBomb)) {
            if (!entity->HasFlags(kEntityDead) && static_cast<const Bomb*>(entity)->m_throwDelay <= 0.0f) {
                m_session.Frame();
                return 0;
            }
        }
        std::vector<Brimsel::Entity*> targets;
        for (Brimsel::Entity* entity : entities.GetList(kEntityFruit)) {
            const auto* fruit = static_cast<const Fruit*>(entity);
            const Vector3 at = entity->m_position;
            if (!fruit->m_sliced && fruit->m_throwDelay <= 0.0f && !entity->HasFlags(kEntityDead) &&
                std::fabs(at.x) <= 150.0f && std::fabs(at.y) <= 110.0f)
                targets.push_back(entity);
        }
        if (targets.empty() || targets.size() < least) {
            m_session.Frame();
            return 0;
        }
        // A combo counts the fruit of one throw: the stroke keeps to the
        // throw with the most fruit in reach.
        auto group = [](const Brimsel::Entity* entity) { return static_cast<const Fruit*>(entity)->m_group; };
        auto inGroup = [&targets, &group](std::int32_t g) {
            return std::count_if(targets.begin(), targets.end(),
                                 [&group, g](const Brimsel::Entity* entity) { return group(entity) == g; });
        };
        const std::int32_t biggest = group(
            *std::max_element(targets.begin(), targets.end(), [&](const Brimsel::Entity* a, const Brimsel::Entity* b) {
                return inGroup(group(a)) < inGroup(group(b));
            }));
        std::erase_if(targets, [&group, biggest](const Brimsel::Entity* entity) { return group(entity) != biggest; });
        std::sort(targets.begin(), targets.end(),
                  [](const Brimsel::Entity* a, const Brimsel::Entity* b) { return a->m_position.x < b->m_position.x; });
        targets.resize(std::min(targets.size(), most));
        std::vector<Vector3> points;
        // The world may run slowly (a super fruit's slow motion).
        const float speed = WaveManager::GetInstance().GetSpeedScale();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto* entity = static_cast<const Fruit*>(targets[i]);
            // The finger goes down a frame before its first leg.
            const float ahead =
                static_cast<float>(1 + kFramesPerLeg * static_cast<int>(i + 1)) * speed * entity->m_timeScale;
            points.push_back(Vector3{entity->m_position.x + entity->m_velocity.x * ahead,
                                     entity->m_position.y + entity->m_velocity.y * ahead, 0.0f});
        }
        // Into the first fruit and out of the last from well outside them.
        points.insert(points.begin(), Vector3{points.front().x - 50.0f, points.front().y, 0.0f});
        points.push_back(Vector3{points.back().x + 50.0f, points.back().y, 0.0f});
        m_session.Stroke(points, kFramesPerLeg);
        return static_cast<int>(targets.size());
    }

    // A lifetime statistic of the save file, -1 when it is not there.
    static int SavedLifetimeStat(const TiXmlElement& saveFile, const char* name)
    {
        for (const TiXmlElement* total = saveFile.FirstChildElement("total"); total != nullptr;
             total = total->NextSiblingElement("total")) {
            const char* type = total->Attribute("type");
            const char* lifetime = total->Attribute("u");
            int score = -1;
            if (type != nullptr && std::strcmp(type, name) == 0 && lifetime != nullptr &&
                std::strcmp(lifetime, "true") == 0 && total->QueryIntAttribute("score", &score) == TIXML_SUCCESS)
                return score;
        }
        return -1;
    }

    // The save folder's copy of a file, read as the game reads it.
    bool ReadSave(const char* name, TiXmlDocument& document) const
    {
        const ScopedXmlScrambling scrambling(true);
        MountedFolder absolutePaths("", true);
        return LoadFile(document, (m_session.SaveFolder() / name).string().c_str());
    }

    WholeGameSession m_session;
};
