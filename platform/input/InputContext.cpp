/*
 * Owns the single input context and ties its life to the SDL event feed that fills it.
 */
#include "platform/input/InputContext.h"

#include "platform/input/SdlInputFeeder.h"

#include <memory>

namespace Platform {
namespace {

std::unique_ptr<InputContext> g_context;
bool g_canOpen = true;

}  // namespace

InputContext* OpenInputContext()
{
    if (!g_context && g_canOpen) {
        g_context = std::make_unique<InputContext>();
        StartSdlInputFeed(*g_context);
    }
    return g_context.get();
}

void CloseInputContext()
{
    // The listener was registered with a pointer to the context, so it must go before the context
    // is destroyed.
    if (g_context)
        StopSdlInputFeed(*g_context);
    g_context.reset();
}

InputContext* CurrentInputContext() { return g_context.get(); }

void SetInputContextCanOpen(bool canOpen) { g_canOpen = canOpen; }

}  // namespace Platform
