/*
 * Checks how the arena is drawn, sized and shrunk. The first tests call RandomMap and GetRandomMap
 * directly and look at the stored preferences and the ground's scale. The last two run a match
 * with the fighters frozen and follow the shrinking to the final size, then the removal of the
 * bumpers when no knock-out comes. needScale links these phases: it is true while the map shrinks,
 * and the controller clears it at the final size.
 */
#include "match/GroundController.h"

#include "match/ArenaRules.h"
#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

class GroundControllerTest : public MatchFixture {
protected:
    GroundController& Ground() { return *scene->groundController; }
    // The map's own scale, which shrinks during a match. The size drawn for the match is kept
    // apart from it, on the map's first child.
    float MapScale() { return Ground().CurrentMap()->transform().localScale().x; }
};

TEST_F(GroundControllerTest, NewPlayerMeetsMapsInOrderThenNeverTheSameTwice) {
    Step();
    for (int expected = 0; expected < kClassicMapCount; ++expected) {
        EXPECT_EQ(Ground().RandomMap(false), expected);
    }
    // A high count of games played ends the fixed order and makes the draws random.
    PlayerPrefs::SetInt(GroundController::kCountGamePlayKey, 20);
    for (int i = 0; i < 40; ++i) {
        // Read before the draw, because a draw that is no demo stores its own result under this
        // key.
        const int last = PlayerPrefs::GetInt(GroundController::kLastMapPlayKey, -1);
        const int idx = Ground().RandomMap(false);
        EXPECT_NE(idx, last);
        EXPECT_LT(idx, kClassicMapCount);  // "enable_new_map" is off
    }
}

TEST_F(GroundControllerTest, NewMapsJoinTheRotationOnlyWhenEnabled) {
    Step();
    scene->enableNewMap = true;
    PlayerPrefs::SetInt(GroundController::kCountGamePlayKey, 20);
    bool newMapDrawn = false;
    for (int i = 0; i < 60; ++i) {
        newMapDrawn |= Ground().RandomMap(false) >= kClassicMapCount;
    }
    EXPECT_TRUE(newMapDrawn);
}

TEST_F(GroundControllerTest, DemoDrawLeavesTheStoredKeysAlone) {
    Step();
    for (int i = 0; i < 10; ++i) {
        Ground().RandomMap(true);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(GroundController::kLastMapPlayKey));
}

TEST_F(GroundControllerTest, GroundScaleFollowsTheMatchSize) {
    struct Case {
        int enemies;
        float low, high;
    };
    // Only the large match adds to the range: 34 / 15 is about 2.27, so its ground lies between
    // 10.27 and 11.27.
    const Case cases[] = {{4, 8, 9}, {12, 8, 9}, {34, 8 + 34.0f / 15, 9 + 34.0f / 15}};
    Step();
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            Ground().GetRandomMap(c.enemies, false);
            const float s = Ground().CurrentMap()->transform().GetChild(0)->localScale().x;
            EXPECT_GE(s, c.low) << c.enemies;
            EXPECT_LE(s, c.high) << c.enemies;
        }
    }
}

TEST_F(GroundControllerTest, ShrinksToExactlyTheFinalSizePausedAndFrozenAsTold) {
    StartMatch(4);
    FreezeFighters();  // nobody falls off and ends the match meanwhile
    const float before = MapScale();
    StepSeconds(3);  // 150 physics steps
    // Three seconds at 50 physics steps a second; two steps of tolerance allow for where the
    // frames and the physics steps meet.
    EXPECT_NEAR(before - MapScale(), 150 * kMapShrinkPerStep, 2 * kMapShrinkPerStep);

    Ground().needScale = false;  // the revive offer pauses it
    const float paused = MapScale();
    StepSeconds(1);
    EXPECT_EQ(MapScale(), paused);
    // Shrinking is allowed again here, so that isWin alone holds the map still in the next check.
    Ground().needScale = true;

    scene->isWin = true;  // a won match freezes it at once
    StepSeconds(1);
    EXPECT_EQ(MapScale(), paused);
    scene->isWin = false;

    StepSeconds(80);
    EXPECT_FALSE(Ground().needScale);
    EXPECT_EQ(Ground().CurrentMap()->transform().localScale(), Vector3(kMapFinalScale, 1, kMapFinalScale));
    // Exact equality: the last step has to land on the final size, not just near it.
    EXPECT_EQ(MapScale(), kMapFinalScale);
    EXPECT_EQ(scene->groundController->AllPoint->transform().localScale().x, kMapFinalScale);
}

TEST_F(GroundControllerTest, AtTheFinalSizeBumpersGoDownOnlyAfterHalfAMinuteWithoutAKnockOut) {
    StartMatch(4);
    FreezeFighters();  // walled apart: nobody reaches anybody
    GameObject* bumper = GameObject::FindWithTag("ObstacleBounce");
    ASSERT_NE(bumper, nullptr);
    StepSeconds(72);
    ASSERT_FALSE(Ground().needScale) << "at the final size";

    StepSeconds(20);
    // Twenty seconds of waiting have passed. If the knock-out did not start the count again, the
    // bumper would be gone by the next check, one second before the new wait ends.
    Pool().KillEnemy(&Enemy(0));  // a knock-out starts the wait again
    StepSeconds(GroundController::kStalemateSeconds - 1);
    EXPECT_TRUE(bumper->activeSelf());
    StepSeconds(2);
    EXPECT_FALSE(bumper->activeSelf());

    Ground().GetRandomMap(4, false);  // the next arena stands with all its bumpers
    EXPECT_TRUE(bumper->activeSelf());
}

}  // namespace
}  // namespace bumpfall
