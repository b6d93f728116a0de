#pragma once

#include <cstdint>
#include <ctime>

// A date as one number: the day of the year (from 0) plus 365 per year since
// 1900. The 31st of December of a leap year and the next 1st of January share
// a number; the day streaks have always counted that way.
std::int32_t DayNumberOf(const std::tm& date);
// Today's number by the local calendar.
std::int32_t TodayDayNumber();
