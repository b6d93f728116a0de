/*
 * Prints a printf-style message to standard error between a fixed prefix and a newline, so callers
 * add none.
 */
#include "game/play/powerups/PowerLog.h"

#include <cstdarg>
#include <cstdio>

void LogPowerProblem(const char* format, ...)
{
    std::fputs("Zestrel: power-ups: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
