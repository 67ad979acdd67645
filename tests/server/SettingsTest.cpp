/*
 * Feeds argument lists to ParseCommandLine and looks at the parsed result; no server starts. The
 * first test pairs refused values with accepted ones close to them, which pins where each limit
 * lies, and the second writes key files to check how the two match keys are read.
 */
#include "Settings.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace bumpfall::server {
namespace {

// Puts the program name in front, since a command line starts with it. The pointers are collected
// only after the insert, which moves the strings, and they stay valid through the call because
// args outlives it.
ParsedCommand Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "bumpfall-server");
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(SettingsTest, LifetimesAndLimitsThatCannotWorkAreRefusedAtStart) {
    // Each list holds one unworkable setting with the rest left at defaults, so the error can be
    // put down to it. The --dev-issuer rows need the pair: the wildcard host on its own is in the
    // accepted list.
    const std::vector<std::vector<std::string>> refused = {
        {"--access-token-seconds", "9223372036854775807"},  // the expiry would overflow
        {"--refresh-token-seconds", "0"},
        {"--access-token-seconds", "-60"},
        {"--housekeeping-seconds", "0"},
        {"--max-queued-requests", "0"},  // every request would be answered 503
        {"--max-head-bytes", "0"},
        {"--head-timeout-seconds", "0"},
        {"--housekeeping-seconds", "9223372036854775807"},
        {"--refresh-grace-seconds", "-1"},
        {"--event-retention-seconds", "-1"},
        {"--anonymous-idle-seconds", "-1"},
        {"--signups-per-hour", "-5"},
        {"--analytics-bytes-per-day", "-1"},
        {"--dev-issuer", "--host", "0.0.0.0"},
        {"--dev-issuer", "--host", "192.168.1.20"},
        {"--dev-issuer", "--host", "::"},
        {"--match-seats", "0"},
        {"--match-search-seconds", "-1"},
        {"--arena-dead-seconds", "0"},
        {"--ticket-seconds", "0"},
    };
    for (const auto& args : refused) {
        EXPECT_EQ(Parse(args).kind, ParsedCommand::Kind::Error) << args.front() << " " << args.back();
    }
    // The near side of the limits: a grace, retention or search time of 0 is valid where -1 is
    // refused, while a token or ticket lifetime of 0 is not.
    const std::vector<std::vector<std::string>> accepted = {
        {"--refresh-grace-seconds", "0"},        {"--signups-per-hour", "0"},
        {"--event-retention-seconds", "0"},      {"--dev-issuer", "--host", "::1"},
        {"--dev-issuer", "--host", "localhost"}, {"--host", "0.0.0.0"},
        {"--match-search-seconds", "0"},
    };
    for (const auto& args : accepted) {
        EXPECT_EQ(Parse(args).kind, ParsedCommand::Kind::Serve) << args.front() << " " << args.back();
    }
}

TEST(SettingsTest, OnlineMatchesNeedBothKeysOfAtLeast32Bytes) {
    const ::bumpfall::test::TempDirectory dir;
    // Writes a trailing newline as an editor would. The keys expected below have none, so the
    // parser has to strip it. The temporary stream closes at the end of its statement, so the file
    // is complete before the path is returned.
    const auto keyFile = [&dir](const std::string& name, const std::string& key) {
        const std::string path = (dir.Path() / name).string();
        std::ofstream(path) << key << "\n";
        return path;
    };
    // Exactly the shortest length accepted.
    const std::string ticket = keyFile("ticket", std::string(32, 't'));
    const std::string arena = keyFile("arena", std::string(40, 'a'));
    // With its newline this file is 32 bytes long, so a check on the file size instead of the key
    // would let it through.
    const std::string shortKey = keyFile("short", std::string(31, 's'));

    const ParsedCommand both = Parse({"--ticket-key-file", ticket, "--arena-key-file", arena});
    ASSERT_EQ(both.kind, ParsedCommand::Kind::Serve);
    EXPECT_EQ(both.settings.ticketKey, std::string(32, 't'));
    EXPECT_EQ(both.settings.arenaKey, std::string(40, 'a'));
    // Each key alone, then each key too short beside a good one, so the refusal can only come from
    // the missing or short key.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--ticket-key-file", ticket},
                                               {"--arena-key-file", arena},
                                               {"--ticket-key-file", shortKey, "--arena-key-file", arena},
                                               {"--ticket-key-file", ticket, "--arena-key-file", shortKey}}) {
        EXPECT_EQ(Parse(args).kind, ParsedCommand::Kind::Error) << args.back();
    }
}

}  // namespace
}  // namespace bumpfall::server
