/*
 * Checks the random source for repeatable sequences and for the bounds of its ranges, then checks
 * that the static Random interface draws from the same generator. The range tests sample thousands
 * of values from fixed seeds, so a failure repeats on every run.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

TEST(RandomSource, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomSource a(42), b(42), c(43);
    std::vector<std::uint32_t> va, vb, vc;
    for (int i = 0; i < 16; ++i) {
        va.push_back(a.NextUInt());
        vb.push_back(b.NextUInt());
        vc.push_back(c.NextUInt());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    // Seeding again restarts the sequence, so the next draw equals the first of the sixteen.
    a.InitState(42);
    EXPECT_EQ(a.NextUInt(), va[0]);
}

TEST(RandomSource, IntegerRangeExcludesTheUpperBoundAndReachesEveryValue) {
    RandomSource r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 1), 5);
    // The width of this range is 2^32 - 1, which does not fit a signed 32-bit int.
    const int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomSource, FloatRangeStaysInsideItsClosedInterval) {
    RandomSource r(9);
    // Each starts at the opposite end, so the draws have to pull them apart to pass the checks
    // after the loop.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = r.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, DrawsFromTheEngineSource) {
    Engine engine;
    Random::InitState(5);
    const int first = Random::Range(0, 1000000);
    RandomSource reference(5);
    EXPECT_EQ(first, reference.Range(0, 1000000));
}

}  // namespace
}  // namespace bumpfall
