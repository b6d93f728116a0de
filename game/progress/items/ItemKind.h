#pragma once

#include <cstdint>

// The "type" of an item of the dojo; items keep it as an int, -1 for none.
enum class ItemKind : std::int32_t {
    SLASH_MODIFIER = 0,  // a blade
    BACKGROUND = 1,  // a game background
};

inline constexpr int kItemKindCount = 2;
inline constexpr int kBladeKind = static_cast<int>(ItemKind::SLASH_MODIFIER);
inline constexpr int kBackgroundKind = static_cast<int>(ItemKind::BACKGROUND);

// The extra status line the shop shows under a locked item.
enum class ItemShowCondition : std::int32_t {
    NONE = 0,
    SHOW_IF_UPSIDE_DOWN = 1,
    SHOW_IF_PLAYED_TODAY = 2,
    SHOW_JOIN_BUTTONS = 3,
};
