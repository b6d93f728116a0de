/*
 * Formats a message printf-style and writes it to standard error as one prefixed line, adding the
 * newline itself.
 */
#include "game/play/particles/ParticleLog.h"

#include <cstdarg>
#include <cstdio>

void LogParticleProblem(const char* format, ...)
{
    std::fputs("Zestrel: particles/particles.xml: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
