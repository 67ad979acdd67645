#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace bumpfall {

// How the test ad network behaves; every outcome of a rewarded ad can be scripted with these.
// Read from "test_ads.cfg" in the data directory, then from the environment variable
// BUMPFALL_TEST_ADS (same keys, entries separated by ';'), which wins. One "key=value" per line:
//
//   fill=true           a rewarded ad is ready to show
//   countdown=5         seconds of real time the ad plays before its reward is earned
//   reward_delay=0      seconds of real time from the end of the countdown to the reward report;
//                       it may fall after the close (a late report)
//   auto_close=false    the ad closes itself when the countdown ends
//   show_fail=false     showing fails with fail_code
//   fail_code=1038      error code of a show failure
//   close_after_fail=false  a close report follows a show failure
//   revenue=0.012       USD reported with each impression
//   network=device      device | online | offline: what the device reports as reachability
struct TestAdSettings {
    static constexpr const char* kFileName = "test_ads.cfg";
    static constexpr const char* kEnvironmentVariable = "BUMPFALL_TEST_ADS";

    bool fill = true;
    float countdown = 5.0f;
    float rewardDelay = 0.0f;
    bool autoClose = false;
    bool showFail = false;
    int failCode = 1038;
    bool closeAfterFail = false;
    double revenue = 0.012;
    std::optional<bool> network;  // none: the device's own answer

    // Applies "key=value" entries separated by new lines or ';'. '#' starts a comment; unknown keys and
    // bad values are logged and skipped.
    void Apply(std::string_view text);

    // Defaults, then the file in `directory` (if any), then the environment.
    static TestAdSettings Load(const std::filesystem::path& directory);
};

}  // namespace bumpfall
