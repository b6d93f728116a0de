/*
 * Pins down the random generator and the weighted table that draws from it. Exact raw sequences
 * are compared first, since a replay from the same seed depends on them, then the ranges of
 * NextInt and NextFloat. The table tests use the shared GlobalRandom, which Pick draws from, and
 * seed it first so that the picks repeat.
 */
#include "engine/core/GameRandom.h"
#include "engine/core/WeightedTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bound of 0 asks NextInt for the raw 32-bit value.
std::vector<std::uint32_t> RawValues(GameRandom& random, int count)
{
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.NextInt(0));
    return values;
}

TEST(GameRandom, SequencesAfterSeed)
{
    // Reference values from an independent implementation of the generator.
    struct Case {
        std::uint32_t seed;
        std::vector<std::uint32_t> raw;
    };
    const Case cases[] = {
        {0xDEADBEEFu, {0x0457f41au, 0xa48f2c2eu, 0x2b332719u, 0x77070a26u}},
        {12345u, {0x62da0dd6u, 0x33271c22u, 0x4a104583u, 0x212f1d2cu}},
        {0u, {0x00000000u, 0x7188d00cu, 0x0af528d3u}},
    };
    for (const Case& c : cases) {
        GameRandom random;
        (void)random.NextInt(0);
        // The draw just before this checks that Seed discards all earlier progress, not just part
        // of the state.
        random.Seed(c.seed);
        EXPECT_EQ(random.GetState(), c.seed);
        EXPECT_EQ(RawValues(random, static_cast<int>(c.raw.size())), c.raw) << c.seed;
    }

    GameRandom unseeded;
    EXPECT_EQ(RawValues(unseeded, 1)[0], 0x0457f41au) << "a new generator starts from 0xDEADBEEF";

    GameRandom first(777);
    GameRandom second(1);
    (void)RawValues(second, 5);
    second.Seed(777);
    EXPECT_EQ(RawValues(first, 20), RawValues(second, 20)) << "the same seed replays the same sequence";
}

TEST(GameRandom, NextIntStaysBelowItsBound)
{
    GameRandom random(0x1234u);
    GameRandom twin(0x1234u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(random.NextInt(1), 0u);
        (void)twin.NextInt(0);
    }
    for (const std::uint32_t n : {2u, 3u, 100u, 524287u, 0x80000000u, 0xFFFFFFFEu}) {
        for (int i = 0; i < 200; ++i)
            ASSERT_LT(random.NextInt(n), n) << n;
    }
    GameRandom left(99);
    GameRandom right(99);
    EXPECT_EQ(left.NextInt(0xFFFFFFFFu), right.NextInt(0)) << "0xFFFFFFFF also gives the raw value";
    // Multiplying and shifting maps the raw range onto the bound: a raw 0x80000000 with a bound of
    // 10 gives 5. The result can reach 9 but not 10.
    EXPECT_EQ(left.NextInt(10), static_cast<std::uint32_t>((static_cast<std::uint64_t>(right.NextInt(0)) * 10) >> 32));
}

TEST(GameRandom, NextFloatNeverReachesItsRange)
{
    // Seeds whose first raw value gives the extreme steps 524286 and 0.
    struct Case {
        std::uint32_t seed;
        std::uint32_t raw;
        float range;
        float expected;
    };
    // Scaled by 524287 in the way NextInt applies a bound, the raw 0xffffe366 gives step 524286
    // and 0x000004fb gives 0. Dividing by 524287 keeps the fraction below 1, so the range itself
    // is not reached.
    const Case cases[] = {
        {1079534u, 0xffffe366u, 1.0f, static_cast<float>(524286.0 / 524287.0)},
        {1079534u, 0xffffe366u, -2.0f, static_cast<float>(524286.0 / 524287.0 * -2.0)},
        {1079534u, 0xffffe366u, 360.0f, static_cast<float>(524286.0 / 524287.0 * 360.0)},
        {398607u, 0x000004fbu, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        GameRandom probe(c.seed);
        ASSERT_EQ(probe.NextInt(0), c.raw);
        GameRandom random(c.seed);
        EXPECT_EQ(random.NextFloat(c.range), c.expected) << c.seed << " " << c.range;
    }

    GameRandom random(0xC0FFEEu);
    for (int i = 0; i < 10000; ++i) {
        const float value = random.NextFloat(1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(WeightedTable, PicksByCumulativeWeight)
{
    GlobalRandom.Seed(2024);

    WeightedTable empty;
    EXPECT_EQ(empty.Pick(), 0u) << "an empty table gives 0 and draws nothing";

    WeightedTable single;
    single.Add(7, 100);
    WeightedTable zeroTail;
    zeroTail.Add(1, 100);
    zeroTail.Add(2, 0);
    WeightedTable allZero;
    allZero.Add(5, 0);
    allZero.Add(6, 0);
    EXPECT_EQ(zeroTail.GetEntry(1).cumulativeWeight, 100);
    WeightedTable negativeHead;  // cumulative -10, 10: compared as signed, the first never wins
    negativeHead.Add(3, -10);
    negativeHead.Add(4, 20);

    // Cumulative weights 10, 40, 100: out of 100 draws, about 10, 30 and 60 go to the values 10,
    // 20 and 30.
    WeightedTable thirds;
    thirds.Add(10, 10);
    thirds.Add(20, 30);
    thirds.Add(30, 60);
    EXPECT_EQ(thirds.GetCount(), 3u);
    EXPECT_EQ(thirds.GetEntry(2).cumulativeWeight, 100);

    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(single.Pick(), 7u);
        ASSERT_EQ(zeroTail.Pick(), 1u) << "a weight of 0 is never picked";
        ASSERT_EQ(allZero.Pick(), 5u) << "with no weight at all the first entry wins";
        ASSERT_EQ(negativeHead.Pick(), 4u);
        const std::uint32_t value = thirds.Pick();
        // Guards the index below, where value / 10 - 1 turns 10, 20 and 30 into 0, 1 and 2.
        ASSERT_TRUE(value == 10 || value == 20 || value == 30);
        ++counts[value / 10 - 1];
    }
    EXPECT_NEAR(counts[0], 300, 90);
    EXPECT_NEAR(counts[1], 900, 150);
    EXPECT_NEAR(counts[2], 1800, 150);
}

TEST(WeightedTable, OnePickIsOneDraw)
{
    WeightedTable table;
    table.Add(1, 50);
    table.Add(2, 50);
    GlobalRandom.Seed(31337);
    // The twin mirrors GlobalRandom draw for draw; if Pick drew twice or not at all, the two would
    // drift apart and later picks would disagree.
    GameRandom twin(31337);
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t r = twin.NextInt(100);
        // The first entry wins while r is below its cumulative 50, so r = 49 gives 1 and r = 50
        // gives 2.
        EXPECT_EQ(table.Pick(), r < 50 ? 1u : 2u);
    }
}

}  // namespace
