#include "match/ArenaRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace bumpfall {
namespace {

TEST(ArenaRulesTest, GroundScaleRanges) {
    struct Case {
        int enemies;
        float low, high;
    };
    const Case cases[] = {{4, 8, 9}, {12, 8, 9}, {34, 8 + 34.0f / 15, 9 + 34.0f / 15}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ArenaGroundScale(8, c.enemies), c.low) << c.enemies;
        EXPECT_FLOAT_EQ(ArenaGroundScale(9, c.enemies), c.high) << c.enemies;
    }
}

TEST(ArenaRulesTest, NewPlayerMeetsMapsInOrderThenNeverTheSameTwice) {
    int calls = 0;
    auto unused = [&] {
        ++calls;
        return 0;
    };
    int last = -1;
    for (int played = 0; played < 9; ++played) {
        last = RotationMapIndex(played, last, 9, unused);
        EXPECT_EQ(last, played);
    }
    EXPECT_EQ(calls, 0);

    // Once every map has been met: a scripted draw that repeats the last map is drawn again.
    std::vector<int> draws = {8, 8, 3};
    std::size_t next = 0;
    EXPECT_EQ(RotationMapIndex(9, 8, 9, [&] { return draws[next++]; }), 3);
    EXPECT_EQ(next, 3u);
}

TEST(ArenaRulesTest, ShrinkTakes3500StepsAndStopsExactlyAtTheFinalSize) {
    float scale = kMapFullScale;
    int steps = 0;
    bool done = false;
    while (!done) {
        done = ShrinkStep(scale);
        ++steps;
    }
    EXPECT_EQ(steps, 3500);
    EXPECT_EQ(scale, kMapFinalScale);

    float undershoot = 3.001f;  // a last step that would end below the final size
    EXPECT_TRUE(ShrinkStep(undershoot));
    EXPECT_EQ(undershoot, kMapFinalScale);
}

}  // namespace
}  // namespace bumpfall
