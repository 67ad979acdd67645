/*
 * Runs the built game as a separate process in its headless bot mode and checks what it prints.
 * PlayBots collects the output and exit status; the test matches each line against a pattern and
 * then repeats the run to see that one seed gives one result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

// The status stays -1 when the process could not be started, so a test for 0 fails then too.
struct BotRun {
    std::string out;
    int status = -1;
};

// The game's bot mode in its own process, on a fresh data directory.
BotRun PlayBots(const std::string& arguments) {
    test::TempDirectory data;
    const std::string command = std::string(BUMPFALL_BINARY) + " --headless --bots " + arguments +
                                " --data-dir " + data.Path().string() + " 2>/dev/null";
    BotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.out += buffer.data();
    }
    // Waits for the game to end, so the data directory is still there for as long as it runs.
    run.status = pclose(pipe);
    return run;
}

TEST(BotModeTest, PrintsOneLinePerMatchAndRepeatsForTheSameSeed) {
    const BotRun first = PlayBots("--matches 2 --enemies 4 --seed 11");
    ASSERT_EQ(first.status, 0);
    // Four enemies and the player make five places, and at most four others to knock out.
    const std::regex line(R"(match [12]: enemies=4 place=[1-5] kills=[0-4] seconds=[0-9]+\.[0-9]{2})");
    std::istringstream lines(first.out);
    std::string text;
    int count = 0;
    while (std::getline(lines, text)) {
        EXPECT_TRUE(std::regex_match(text, line)) << text;
        ++count;
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(PlayBots("--matches 2 --enemies 4 --seed 11").out, first.out);
}

}  // namespace
}  // namespace bumpfall
