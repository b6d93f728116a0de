// zestrel_soak MINUTES [SEED]: the whole game on the null backends for
// MINUTES of game time (frames of 1/60 s, however fast the machine), played
// by a random player through the touch screen. The player's moves follow
// SEED; the game reseeds its own generator from the clock at each new game.
// Prints the resident memory at the start, every game minute and at the
// end, with the rounds and game overs seen; exits non-zero when the game
// stops moving or never reaches a round.
#include "SoakPlayer.h"

#include "game/shared/GameMode.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kFramesPerMinute = 60 * 60;
// Longer than any round or screen lasts without the screens changing.
constexpr int kStuckFrames = 5 * kFramesPerMinute;
// A steered player has started a round well within this.
constexpr int kFirstRoundFrames = kStuckFrames;

void PrintProgress(const char* when, const GameDriver& driver, const SoakPlayer& player)
{
    const SoakPlayer::Counts& counts = player.GetCounts();
    std::printf("%s: game time %.1f min, resident %ld kB, rounds started %d (classic %d, arcade %d, zen %d), "
                "game overs %d, dojo visits %d, restarts %d\n",
                when, static_cast<double>(driver.FrameCount()) / kFramesPerMinute, GameDriver::ResidentKilobytes(),
                counts.roundsStarted, counts.roundsByMode[GameMode::CLASSIC], counts.roundsByMode[GameMode::ARCADE],
                counts.roundsByMode[GameMode::ZEN], counts.gameOvers, counts.dojoVisits, counts.restarts);
    std::fflush(stdout);
}

// A fresh folder for the saves, removed at the end.
class SaveHome {
public:
    SaveHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zestrel-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~SaveHome()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    SaveHome(const SaveHome&) = delete;
    SaveHome& operator=(const SaveHome&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

int Soak(double minutes, std::uint32_t seed)
{
    const SaveHome saves;
    if (saves.Path().empty()) {
        std::fprintf(stderr, "zestrel_soak: cannot make a folder for the saves\n");
        return 1;
    }
    GameDriver driver(saves.Path(), ZESTREL_GAMEDATA_DIR);
    if (!driver.Start(seed)) {
        std::fprintf(stderr, "zestrel_soak: the game opened no touch screen\n");
        return 1;
    }
    SoakPlayer player(driver, seed);
    driver.Frame();
    PrintProgress("start", driver, player);

    const auto endFrame = static_cast<int>(minutes * kFramesPerMinute);
    int nextReport = kFramesPerMinute;
    while (driver.FrameCount() < endFrame) {
        if (!player.Act()) {
            std::fprintf(stderr, "zestrel_soak: the game did not start again after quitting\n");
            return 1;
        }
        if (player.FramesUnchanged() > kStuckFrames) {
            PrintProgress("stuck", driver, player);
            std::fprintf(stderr, "zestrel_soak: the screens have not changed for %d frames: %s\n",
                         player.FramesUnchanged(), player.DescribeScene().c_str());
            return 2;
        }
        if (player.GetCounts().roundsStarted == 0 && driver.FrameCount() > kFirstRoundFrames) {
            PrintProgress("stuck", driver, player);
            std::fprintf(stderr, "zestrel_soak: no round started in %d frames: %s\n", kFirstRoundFrames,
                         player.DescribeScene().c_str());
            return 2;
        }
        if (driver.FrameCount() >= nextReport) {
            PrintProgress("minute", driver, player);
            nextReport += kFramesPerMinute;
        }
    }
    PrintProgress("end", driver, player);
    driver.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    char* rest = nullptr;
    const double minutes = argc > 1 ? std::strtod(argv[1], &rest) : 0.0;
    if (argc < 2 || argc > 3 || *rest != '\0' || !(minutes > 0.0)) {
        std::fprintf(stderr, "usage: zestrel_soak MINUTES [SEED]  (minutes of game time, fractions allowed)\n");
        return 1;
    }
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1u);
    // The null backends: no window, no sound card.
    setenv("ZESTREL_VIDEO", "null", 1);
    setenv("ZESTREL_AUDIO", "null", 1);
    return Soak(minutes, seed);
}
