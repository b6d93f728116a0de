/*
 * Writes the prefix, the caller's formatted message and the line end in turn, so formats need no
 * newline.
 */
#include "game/shared/DataProblemLog.h"

#include <cstdarg>
#include <cstdio>

void LogDataProblem(const char* subject, const char* format, ...)
{
    std::fprintf(stderr, "Zestrel: %s: ", subject);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
