#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless unless its caller says otherwise: the
// null video and audio backends, and SDL's offscreen and dummy drivers for
// the tests that open real ones.
int main(int argc, char** argv)
{
    setenv("ZESTREL_VIDEO", "null", 0);
    setenv("ZESTREL_AUDIO", "null", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
