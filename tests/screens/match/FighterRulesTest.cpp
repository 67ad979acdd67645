/*
 * Pins the match's number rules with worked values: growth after a knock-out, the enemies' wander
 * chance, the push of a hit, and the camera's field of view and rise. The rules are called as
 * plain functions, so no scene or engine is needed.
 */
#include "match/FighterRules.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

TEST(FighterRulesTest, FirstKnockOutWorkedTable) {
    struct Case {
        int enemies;
        float scale, speed, attack, weight;
    };
    // Size counts in steps of 0.25, so 0.5 is two steps, and each step's gain is divided by the
    // number of enemies. With 4 enemies: scale 1 + 2 * 3 / 4 = 2.5, speed 1.8 + 2 * 1.5 / 4 =
    // 2.55.
    const Case cases[] = {
        {12, 1.5f, 2.05f, 5 + 7.0f / 12, 3.25f},
        {4, 2.5f, 2.55f, 6.75f, 3.75f},
        {34, 1 + 3.0f / 17, 1.8f + 3.0f / 34, 5 + 7.0f / 34, 3 + 3.0f / 34},
    };
    for (const Case& c : cases) {
        const GrowthValues g = GrowthForSize(0.5f, c.enemies);
        EXPECT_FLOAT_EQ(g.scale, c.scale) << c.enemies;
        EXPECT_FLOAT_EQ(g.speed, c.speed) << c.enemies;
        EXPECT_FLOAT_EQ(g.attackPower, c.attack) << c.enemies;
        EXPECT_FLOAT_EQ(g.weight, c.weight) << c.enemies;
    }
}

TEST(FighterRulesTest, GrowthDependsOnlyOnTheNewSize) {
    const GrowthValues g = GrowthForSize(1.25f, 12);  // e.g. after knocking out a grown fighter
    EXPECT_FLOAT_EQ(g.scale, 1 + 5 * 3.0f / 12);
    EXPECT_FLOAT_EQ(g.speed, 1.8f + 5 * 1.5f / 12);
}

TEST(FighterRulesTest, WanderChanceFallsInWholeStepsWithTwelveEnemies) {
    // The values fit 50 less 20 * out / 11 cut to a whole number: with 3 out, 5.45 becomes 5 and
    // the chance is 45.
    const int expected[] = {50, 49, 47, 45, 43, 41, 40, 38, 36, 34, 32, 30};
    for (int out = 0; out < 12; ++out) {
        EXPECT_EQ(WanderChance(12, 12 - out), expected[out]) << out << " out";
    }
    EXPECT_EQ(WanderChance(34, 1), 30);
    EXPECT_EQ(WanderChance(4, 4), 50);
}

TEST(FighterRulesTest, EnemyPushRules) {
    EXPECT_FLOAT_EQ(EnemyPush(true, false, 5, 3), 2);         // plain bounce
    EXPECT_FLOAT_EQ(EnemyPush(true, true, 10, 3), 10);        // dashing hitter: weight ignored
    EXPECT_FLOAT_EQ(EnemyPush(true, false, 10, 3), 7);        // dash over, knock-back still running
    EXPECT_FLOAT_EQ(EnemyPush(false, false, 0, 3), 2);        // obstacle, nobody remembered
    EXPECT_FLOAT_EQ(EnemyPush(true, false, 5, 6.5f), -1.5f);  // heavier than the hit: drawn in
}

TEST(FighterRulesTest, FieldOfViewWidensOnlyInSmallMatches) {
    // Each unit of q adds 2 to the base of 40.
    EXPECT_FLOAT_EQ(KnockOutFieldOfView(0.5f, 4), 44);  // q = 2
    EXPECT_FLOAT_EQ(KnockOutFieldOfView(0.5f, 12), 40);
    EXPECT_FLOAT_EQ(KnockOutFieldOfView(2.0f, 34), 40);
    EXPECT_FLOAT_EQ(KnockOutFieldOfView(0.5f, 10), 42);  // q = 1
}

TEST(FighterRulesTest, CameraRiseFollowsSizeUntilCapped) {
    const float sizes[] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f};
    // Up to size 1.25 the rise is the size less 0.25; from 1.5 on it drops back to 0.25 instead of
    // staying at 1.
    const float rises[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.25f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(CameraRise(sizes[i]), rises[i]) << sizes[i];
    }
}

}  // namespace
}  // namespace bumpfall
