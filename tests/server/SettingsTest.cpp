#include "Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bumpfall::server {
namespace {

ParsedCommand Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "bumpfall-server");
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(SettingsTest, LifetimesAndLimitsThatCannotWorkAreRefusedAtStart) {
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
    };
    for (const auto& args : refused) {
        EXPECT_EQ(Parse(args).kind, ParsedCommand::Kind::Error) << args.front() << " " << args.back();
    }
    const std::vector<std::vector<std::string>> accepted = {
        {"--refresh-grace-seconds", "0"},        {"--signups-per-hour", "0"},
        {"--event-retention-seconds", "0"},      {"--dev-issuer", "--host", "::1"},
        {"--dev-issuer", "--host", "localhost"}, {"--host", "0.0.0.0"},
    };
    for (const auto& args : accepted) {
        EXPECT_EQ(Parse(args).kind, ParsedCommand::Kind::Serve) << args.front() << " " << args.back();
    }
}

}  // namespace
}  // namespace bumpfall::server
