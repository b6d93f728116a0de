/*
 * Judges a combo by the fruit it holds and turns the result into an award number, which then picks
 * a name or a star texture from one table. ClassifyCombo tallies the kinds in cutting order, tries
 * the named make-ups first and falls back on the combo's length. The number doubles as the row
 * index of the table, so the other functions check its range before they read a row. The table is
 * constant, but loading a texture also draws from the shared random generator.
 */
#include "game/play/slicing/ComboPraise.h"

#include "engine/core/GameRandom.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/shared/LocalisedTexture.h"

#include <algorithm>
#include <array>

namespace {

struct AwardRow {
    const char* name;
    int textureCount;
    const char* textures[3];
};

// The row position is the ComboAward number, so rows must stay in enum order. Rows with fewer than
// three textures end in null pointers, so textureCount must not exceed the names given.
constexpr std::array<AwardRow, kComboAwardCount> kAwards = {{
    {"3_FRUIT", 2, {"star_duvozi.tex", "star_juicy.tex"}},
    {"4_FRUIT", 2, {"star_yummy.tex", "star_tasty.tex"}},
    {"5_FRUIT", 2, {"star_lush.tex", "star_delicious.tex"}},
    {"6_FRUIT", 2, {"star_succulent.tex", "star_succulent.tex"}},
    {"ALL_DIFFERENT", 3, {"star_fruit_salad.tex", "star_fruits_basket.tex", "star_megamix.tex"}},
    {"7_FRUIT_PLUS", 2, {"star_amazing.tex", "star_exquisite.tex"}},
    {"ALL_APPLES", 1, {"star_its_apples.tex"}},
    {"ALL_ORANGES", 1, {"star_vitamin_c.tex"}},
    {"ALL_PINEAPPLES", 1, {"star_got_the_sweats.tex"}},
    {"ALL_WATERMELONS", 1, {"star_melon_mania.tex"}},
    {"ALL_KIWIS", 1, {"star_flightless_bird.tex"}},
    {"ALL_MANGOES", 1, {"star_mango_smoothie.tex"}},
    {"ALL_STRAWBERRIES", 1, {"star_full_punnet.tex"}},
    {"ALL_PEARS", 1, {"star_pear_tree.tex"}},
    {"ALL_BANANAS", 1, {"star_banana_cake.tex"}},
    {"ALL_LIMES", 1, {"star_scurvy_cure.tex"}},
    {"ALL_LEMONS", 1, {"star_lemon_line_up.tex"}},
    {"ALL_COCONUTS", 1, {"star_lovely_bunch.tex"}},
    {"ALL_PASSIONFRUITS", 1, {"star_passion_punch.tex"}},
    {"ALPHABETICAL", 1, {"star_alphabetic.tex"}},
    {"FULLHOUSE", 1, {"star_full_house.tex"}},
    {"2_PAIR", 1, {"star_two_pairs.tex"}},
    {"3_OF_A_KIND", 1, {"star_three_of_a_kind.tex"}},
    {"4_OF_A_KIND", 1, {"star_four_of_a_kind.tex"}},
    {"PATTERN", 1, {"star_checkers.tex"}},
}};

constexpr std::array<const char*, 14> kSingleKindNames = {
    "apple",      "apple_red", "orange", "pineapple", "watermelon", "kiwi",    "mango",
    "strawberry", "pear",      "banana", "lime",      "lemon",      "coconut", "passionfruit",
};
// Runs parallel to kSingleKindNames: entry i is the award for name i. Both apple kinds share award
// 6.
constexpr std::array<int, 14> kSingleKindAwards = {6, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// Looked up per call: the fruit table may be reread (tests do), and the
// lookups are few next to a slash's work.
int SingleKindAward(int kind)
{
    for (std::size_t i = 0; i < kSingleKindNames.size(); ++i)
        if (kind >= 0 && FindFruitIndex(kSingleKindNames[i]) == kind)
            return kSingleKindAwards[i];
    return kComboNone;
}

int ByLength(int count)
{
    if (count < 3)
        return kComboNone;
    // Lengths 3 to 6 give awards 0 to 3, but 7 or more jumps to 5, since 4 is the all-different
    // award.
    if (count >= 7)
        return kCombo7FruitPlus;
    return count - 3;
}

}  // namespace

int ClassifyCombo(const int* kinds, int count, int* mostFrequent)
{
    constexpr int kMaxKinds = 11;
    struct Tally {
        int kind;
        int count;
    };
    std::array<Tally, kMaxKinds> distinct{};
    int k = 0;
    int best = 0;
    int most = 0;
    bool inRuns = true;
    if (kinds == nullptr || count < 0)
        count = 0;
    count = std::min(count, kMaxKinds);
    for (int i = 0; i < count; ++i) {
        int found = -1;
        for (int j = 0; j < k; ++j)
            if (distinct[static_cast<std::size_t>(j)].kind == kinds[i])
                found = j;
        if (found >= 0) {
            Tally& tally = distinct[static_cast<std::size_t>(found)];
            // Only a strictly higher count takes over, so a tie stays with the kind that got there
            // first: cuts 2, 5, 5, 2 leave 5 as the most frequent.
            if (++tally.count > best) {
                best = tally.count;
                most = tally.kind;
            }
            // A kind that returns after a newer one has appeared breaks the runs: A A B B keeps
            // them, A B A does not.
            if (found != k - 1)
                inRuns = false;
        } else {
            distinct[static_cast<std::size_t>(k++)] = {kinds[i], 1};
            if (best == 0) {
                best = 1;
                most = kinds[i];
            }
        }
    }
    if (mostFrequent != nullptr)
        *mostFrequent = most;

    int result = kComboNone;
    // A single kind is judged before length: three apples give 6, not 0, while a kind with no
    // award of its own goes by length.
    if (k == 1) {
        const int award = SingleKindAward(kinds[0]);
        if (award != kComboNone)
            return award;
        return ByLength(count);
    }
    bool ofAKind = true;
    if (k == 2) {
        // Alternation is tested before the full house, so A B A B A is a pattern although it
        // splits 3 and 2.
        bool alternates = !inRuns;
        for (int j = 0; alternates && j < count; ++j)
            alternates = kinds[j] == distinct[static_cast<std::size_t>(j % 2)].kind;
        if (alternates)
            return kComboPattern;
        if (count == 5 && (distinct[0].count == 2 || distinct[1].count == 2))
            return kComboFullHouse;
    } else if (k == 3 && count == 5) {
        // Two tallies are enough to test: a 2-2-1 split has a 2 among the first two, while 3-1-1
        // has none and goes on to three of a kind.
        if (distinct[0].count == 2 || distinct[1].count == 2)
            return kCombo2Pair;
    } else if (k == count && count >= 5) {
        return kComboAllDifferent;
    } else if (k == 0) {
        ofAKind = false;
    }
    if (ofAKind) {
        for (int j = 0; j < k; ++j) {
            const int n = distinct[static_cast<std::size_t>(j)].count;
            // Only exact counts match, and four outranks three: 4 and 3 of two kinds give 23, but
            // 5 and 2 go by length and give 5.
            if (n == 3 && result == kComboNone)
                result = kCombo3OfAKind;
            else if (n == 4 && result < kCombo4OfAKind)
                result = kCombo4OfAKind;
        }
        if (result != kComboNone)
            return result;
    }
    return ByLength(count);
}

Brimsel::SmartPtr<Brimsel::Texture> LoadComboAwardTexture(int award)
{
    if (award < 0 || award >= kComboAwardCount)
        return Brimsel::SmartPtr<Brimsel::Texture>();
    const AwardRow& row = kAwards[static_cast<std::size_t>(award)];
    const std::uint32_t r = GlobalRandom.NextInt(static_cast<std::uint32_t>(row.textureCount));
    return LoadLocalisedTexture(row.textures[r]);
}

const char* GetComboAwardName(int award)
{
    return award >= 0 && award < kComboAwardCount ? kAwards[static_cast<std::size_t>(award)].name : nullptr;
}

int GetComboAwardTextureNames(int award, const char* const** names)
{
    if (award < 0 || award >= kComboAwardCount) {
        *names = nullptr;
        return 0;
    }
    *names = kAwards[static_cast<std::size_t>(award)].textures;
    return kAwards[static_cast<std::size_t>(award)].textureCount;
}
