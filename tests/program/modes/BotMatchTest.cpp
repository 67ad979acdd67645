#include "modes/BotMatch.h"

#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

class BotMatchTest : public MatchFixture,
                     public ::testing::WithParamInterface<std::tuple<int, std::uint32_t>> {};

// Seeded matches played to their end by the bot, checked against the rules of a finished match.
TEST_P(BotMatchTest, PlaysToAnEndThatAddsUp) {
    const auto [enemies, seed] = GetParam();
    Random::InitState(seed);
    Step();
    const BotMatchResult result = BotMatch::Play(*engine, *scene, enemies);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.enemies, enemies);
    EXPECT_LE(result.credited, result.eliminated);
    if (result.place == 1) {
        EXPECT_EQ(result.eliminated, enemies);
        EXPECT_TRUE(result.allFell);
    } else {
        // The place counts the enemies still in play when the player went out, falling ones included.
        EXPECT_EQ(result.place, enemies - result.eliminated + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotMatchTest,
                         ::testing::Combine(::testing::Values(4, 12), ::testing::Values(1u, 2u, 3u)));

}  // namespace
}  // namespace bumpfall
