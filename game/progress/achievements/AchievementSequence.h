#pragma once

#include <array>
#include <cstdint>

// The fruit an achievement wants sliced in order: "apple, banana, (orange,
// lemon)" is an apple, then a banana, then an orange or a lemon.
class AchievementSequence {
public:
    static constexpr int kMaxGroups = 10;
    static constexpr int kMaxNames = 10;

    struct Group {
        std::int32_t count = 0;
        std::array<std::uint32_t, kMaxNames> hashes = {};

        bool Holds(std::uint32_t hash) const;
    };

    // Items are separated by commas, blanks after a comma skipped; an item is
    // a name or a parenthesised list of names. Parsing stops at the tenth
    // item, and an item keeps its first ten names.
    void Parse(const char* text);
    // One sliced fruit; true when it completes the sequence, which then
    // starts over. A fruit that breaks the run may start a new attempt.
    bool Feed(std::uint32_t hash);

    std::int32_t m_current = 0;
    std::array<Group, kMaxGroups> m_groups = {};
    std::int32_t m_groupCount = 0;
};
