#pragma once

// One line on standard error about a fault in the particle data, so a broken
// effect can be traced while the rest still plays.
[[gnu::format(printf, 1, 2)]] void LogParticleProblem(const char* format, ...);
