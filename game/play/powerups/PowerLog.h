#pragma once

// One line on standard error about a fault in the power data or a saved
// power, so it can be traced while the rest still plays.
[[gnu::format(printf, 1, 2)]] void LogPowerProblem(const char* format, ...);
