/*
 * Checks the trophy change for a finishing place at the edges of the trophy brackets.
 */
#include "progression/GameData.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

TEST(GameDataTest, TrophyChangeTakesTheFirstBracketThatHoldsTheCount) {
    struct Case {
        int trophy;
        int place;
        int change;
    };
    // Counts outside the brackets (-1, 1000001) and places outside 1 to 13 (0, 14) change nothing.
    const Case cases[] = {
        {0, 1, 20},    {99, 13, 0},        {100, 13, -4},   {2399, 1, 10},
        {2400, 4, -1}, {10000, 1, 10},  // both of the last two brackets hold 10000: the first wins
        {10001, 1, 8}, {1000000, 13, -26}, {1000001, 1, 0}, {-1, 1, 0},
        {500, 0, 0},   {500, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trophy) + " trophies, place " + std::to_string(c.place));
        EXPECT_EQ(GameData::TrophyChange(c.trophy, c.place), c.change);
    }
}

}  // namespace
}  // namespace bumpfall
