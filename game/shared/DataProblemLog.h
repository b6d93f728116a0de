#pragma once

// One line on standard error about a fault in a data file or a saved value,
// "Zestrel: <subject>: <message>", so it can be traced while the rest still
// plays.
[[gnu::format(printf, 2, 3)]] void LogDataProblem(const char* subject, const char* format, ...);
