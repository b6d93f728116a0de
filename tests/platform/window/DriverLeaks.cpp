// Linked only into the test programs that open real SDL windows and GL
// contexts. The video driver stack (SDL's driver data, EGL and Mesa, loaded
// and unloaded by SDL) leaves allocations behind at shutdown whose frames can
// no longer be attributed once the libraries are unloaded, so the leak check
// is off for these programs; address and undefined-behaviour checks stay on.
// The null-backend tests of the same code keep the leak check.

extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
