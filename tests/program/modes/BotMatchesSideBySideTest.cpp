#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <thread>

#include "modes/BotMatchRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "scenes/MainScene.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

// What a run of the headless bot mode printed and logged.
struct Printed {
    std::string out;
    std::string logged;
    int status = -1;
};

void ExpectSame(const Printed& actual, const Printed& alone) {
    EXPECT_EQ(actual.out, alone.out);
    EXPECT_EQ(actual.logged, alone.logged);
    EXPECT_EQ(actual.status, alone.status);
}

// `bumpfall --headless --bots --matches 1 --enemies <enemies> --seed <seed>` in an engine of its own,
// made on the calling thread, on a fresh data directory.
Printed PlayBots(std::uint32_t seed, int enemies) {
    const test::TempDirectory data;
    Printed printed;
    Engine engine;
    PlayerPrefs::Open(data.Path());
    Random::InitState(seed);
    engine.AddSystem<TweenSystem>();
    Log::AddListener([&](LogKind, const std::string& line) { printed.logged += line + '\n'; });
    RegisterGameScenes();
    std::ostringstream out;
    printed.status = RunBotMatches(engine, 1, enemies, out);
    printed.out = out.str();
    return printed;
}

// Two seeded bot matches stepped at the same time on two threads each print what they print alone.
TEST(BotMatchesSideBySideTest, EachPrintsWhatItPrintsAlone) {
    const Printed aloneFirst = PlayBots(11, 3);
    const Printed aloneSecond = PlayBots(29, 2);
    ASSERT_EQ(aloneFirst.status, 0);
    ASSERT_EQ(aloneSecond.status, 0);
    ASSERT_NE(aloneFirst.out, aloneSecond.out);
    EXPECT_NE(aloneFirst.out.find("match 1: enemies=3 "), std::string::npos) << aloneFirst.out;

    Printed first;
    Printed second;
    std::thread one([&] { first = PlayBots(11, 3); });
    std::thread two([&] { second = PlayBots(29, 2); });
    one.join();
    two.join();
    ExpectSame(first, aloneFirst);
    ExpectSame(second, aloneSecond);
}

}  // namespace
}  // namespace bumpfall
