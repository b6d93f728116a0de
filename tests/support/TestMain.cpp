#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The player's own save folder is never touched by a test: every test
// program gets a fresh data folder of its own, removed when it ends.
class PrivateDataHome {
public:
    PrivateDataHome()
    {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            m_failure = "no temporary folder: " + error.message();
            return;
        }
        std::string pattern = (temporary / "zestrel-data-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
            setenv("XDG_DATA_HOME", m_path.c_str(), 1);
        } else {
            m_failure = "cannot make a private data folder from " + pattern + ": " + std::strerror(errno);
        }
    }
    ~PrivateDataHome()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    PrivateDataHome(const PrivateDataHome&) = delete;
    PrivateDataHome& operator=(const PrivateDataHome&) = delete;

    // Empty once the folder is in place.
    const std::string& Failure() const { return m_failure; }

private:
    std::string m_path;
    std::string m_failure;
};

}  // namespace

// Every test program runs headless unless its caller says otherwise: the
// null video and audio backends, and SDL's offscreen and dummy drivers for
// the tests that open real ones.
int main(int argc, char** argv)
{
    setenv("ZESTREL_VIDEO", "null", 0);
    setenv("ZESTREL_AUDIO", "null", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const PrivateDataHome dataHome;
    if (!dataHome.Failure().empty()) {
        // Without it the save tests would work on the player's own saves.
        std::fprintf(stderr, "%s; no test is run\n", dataHome.Failure().c_str());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
