/*
 * Records SIGINT and SIGTERM in one atomic flag for later polling, since a signal handler may do
 * very little itself.
 */
#include "platform/window/Interrupt.h"

#include <atomic>
#include <csignal>

namespace Platform {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) { g_interrupted.store(true); }

}  // namespace

void InstallInterruptHandler()
{
    g_interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void RemoveInterruptHandler()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// Reads and clears in one step, so a signal cannot be lost between the two.
bool TakeInterrupt() { return g_interrupted.exchange(false); }

}  // namespace Platform
