/*
 * Checks the command line at two levels: ParseLaunchOptions is called directly with accepted and
 * rejected argument lists, and the built program is started to see which exit code it ends with.
 * Rejected lists are a table of parameters, each paired with a piece of the message it must
 * produce.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "modes/LaunchOptions.h"

namespace bumpfall {
namespace {

// errorPart is matched as a substring, so the rest of a message can be reworded without touching
// the table.
struct BadLine {
    std::vector<std::string> args;
    std::string errorPart;
};

class LaunchOptionsRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(LaunchOptionsRejects, WithAClearMessage) {
    const LaunchParseResult r = ParseLaunchOptions(GetParam().args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
}

// Several cases sit right at a limit: 4294967296 is one more than a 32-bit seed can hold, and 3x
// starts with a valid number. An option after --data-dir is not taken as its value, and an empty
// value after the equals sign counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchOptionsRejects,
    ::testing::Values(
        BadLine{{"--fly"}, "unknown option '--fly'"}, BadLine{{"--matches"}, "--matches needs a value"},
        BadLine{{"--matches", "0"}, "at least 1"}, BadLine{{"--matches", "3x"}, "'3x'"},
        BadLine{{"--enemies", "13"}, "4, 12 or 34"}, BadLine{{"--seed", "-1"}, "--seed"},
        BadLine{{"--seed", "4294967296"}, "--seed"}, BadLine{{"--frames", "0"}, "--frames"},
        BadLine{{"--scene", "shop"}, "lobby or match"}, BadLine{{"--server", "ftp://x"}, "http"},
        BadLine{{"--data-dir", "--dev"}, "--data-dir needs a value"},
        BadLine{{"--data-dir="}, "--data-dir needs a value"}, BadLine{{"--headless=yes"}, "takes no value"},
        BadLine{{"--headless", "--screenshot", "a.png"}, "needs a window"}));

// Values come both as the next argument and after an equals sign, and the seed is the largest
// 32-bit value. The empty list then shows the defaults: the seed stays unset, so a caller can tell
// it was not given.
TEST(LaunchOptions, ParsesEveryOptionInBothForms) {
    const LaunchParseResult r =
        ParseLaunchOptions({"--headless", "--bots", "--matches", "5", "--enemies=34", "--seed", "4294967295",
                            "--data-dir", "/tmp/d", "--dev", "--server=http://127.0.0.1:8080", "--frames",
                            "120", "--scene", "match", "--gles", "--startup-report"});
    ASSERT_TRUE(r.ok()) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless && o.bots && o.dev && o.gles && o.startupReport);
    EXPECT_EQ(o.matches, 5);
    EXPECT_EQ(o.enemies, 34);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.serverUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.scene, LaunchOptions::StartScene::Match);

    const LaunchParseResult defaults = ParseLaunchOptions({});
    ASSERT_TRUE(defaults.ok());
    EXPECT_FALSE(defaults.options.seed.has_value());
    EXPECT_EQ(defaults.options.enemies, 12);
}

// std::system returns a wait status, from which the exit code has to be extracted. An ending
// without an exit code gives -1, which matches none of the expected codes.
int RunProgram(const std::string& args) {
    const std::string command = std::string(BUMPFALL_BINARY) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramEntry, ExitsTwoOnABadCommandLineAndZeroAfterItsFrames) {
    EXPECT_EQ(RunProgram("--enemies 5"), 2);
    EXPECT_EQ(RunProgram("--help"), 0);
    EXPECT_EQ(RunProgram("--headless --frames 3 --seed 1"), 0);
}

}  // namespace
}  // namespace bumpfall
