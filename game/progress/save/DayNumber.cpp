/*
 * Turns calendar dates into plain day numbers, so that streaks can compare neighbouring days.
 */
#include "game/progress/save/DayNumber.h"

#include "engine/app/SystemManager.h"

std::int32_t DayNumberOf(const std::tm& date) { return date.tm_yday + 365 * date.tm_year; }

std::int32_t TodayDayNumber()
{
    std::tm now{};
    GetLocalDateTime(&now);
    return DayNumberOf(now);
}
