/*
 * Runs the game's headless bot mode as a child process and checks what it prints, one line per
 * match, against the ranges its arguments allow. PlayBots builds the command, collects the output
 * and returns it with the exit status. The test keeps its data directory alive after the child has
 * ended, so that an engine in the test process can open the stored profile and compare it with the
 * printed sums.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/KeyGame.h"
#include "progression/UserData.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

struct BotRun {
    std::string out;
    int status = -1;
};

// The game's bot mode in its own process, on the given data directory.
BotRun PlayBots(const std::string& arguments, const test::TempDirectory& data = test::TempDirectory()) {
    // Standard error is dropped, so the text compared between runs is standard output alone. A
    // defaulted data directory lives until the full expression with the call ends, which covers
    // the whole run.
    const std::string command = std::string(BUMPFALL_BINARY) + " --headless --bots " + arguments +
                                " --data-dir " + data.Path().string() + " 2>/dev/null";
    BotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.out += buffer.data();
    }
    // pclose waits for the child and returns its wait status; 0 means a normal exit with code 0.
    // If popen failed, status is still -1.
    run.status = pclose(pipe);
    return run;
}

TEST(BotModeTest, PrintsOneLinePerMatchAndRepeatsForTheSameSeed) {
    const test::TempDirectory data;
    const BotRun first = PlayBots("--matches 2 --enemies 4 --seed 11", data);
    ASSERT_EQ(first.status, 0);
    std::istringstream lines(first.out);
    std::string text;
    int count = 0;
    int coinSum = 0;
    int trophySum = 0;
    while (std::getline(lines, text)) {
        int index = 0, enemies = 0, place = 0, kills = 0, coins = 0, trophies = 0;
        float seconds = 0;
        char end = 0;
        // The final %c converts only if a character follows the seconds, which would make the
        // result 8.
        const int fields = std::sscanf(
            text.c_str(), "match %d: enemies=%d place=%d kills=%d coins=%d trophies=%d seconds=%f%c", &index,
            &enemies, &place, &kills, &coins, &trophies, &seconds, &end);
        EXPECT_EQ(fields, 7) << text;  // nothing after the seconds
        EXPECT_GT(coins, 0) << text;
        coinSum += coins;
        trophySum += trophies;
        ++count;
        EXPECT_EQ(index, count);
        EXPECT_EQ(enemies, 4);
        EXPECT_GE(place, 1);
        // Four enemies and the player make five places.
        EXPECT_LE(place, 5);
        EXPECT_GT(seconds, 1);
    }
    EXPECT_EQ(count, 2);
    // This run gets a fresh directory, so the profile in data holds the awards of the first run
    // only.
    EXPECT_EQ(PlayBots("--matches 2 --enemies 4 --seed 11").out, first.out);

    // What the result screens awarded is in the stored profile (a new profile starts at 0 and 0).
    Engine engine;
    PlayerPrefs::Open(data.Path());
    const std::optional<UserData> profile =
        UserData::FromJson(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY));
    // Bot matches skip the tutorial without marking it as played for the player.
    EXPECT_FALSE(PlayerPrefs::HasKey("guide"));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->Coin, coinSum);
    EXPECT_EQ(profile->Trophy, trophySum);
}

}  // namespace
}  // namespace bumpfall
