/*
 * Plays rewarded ad requests against the test ad network and checks which of the caller's three
 * actions runs. Each scene takes the network's settings as text, Request starts an ad, and Seconds
 * steps frames at 60 per second. The actions append their names to scene.outcomes, which shows a
 * missing, wrong or repeated outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/core/Application.h"
#include "services/ads/AdsTestScene.h"

namespace bumpfall {
namespace {

using test::AdsTestScene;

constexpr const char* kNoAd = AdsManager::str_ads_no_available;
constexpr const char* kNoNetwork = AdsManager::str_internet_no_available;

struct OutcomeCase {
    const char* name;
    const char* settings;
    // Empty when the network closes the ad itself or no ad is shown.
    std::optional<float> closeAt;  // seconds after the request the player closes the ad
    bool enableReward;
    const char* outcome;
    const char* toast;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestOutcome : public testing::TestWithParam<OutcomeCase> {};

// With both the switch off and the network gone, the network's toast is expected, so that reason
// takes precedence. The cases also bound the wait for a late reward: a report 1.5 s after the
// close completes, one after 2.5 s is too late. A failed show ends as not available, but as
// skipped if a close follows it.
TEST_P(RequestOutcome, EndsInExactlyOneOutcomeWithTheWaitingScreenClosed) {
    const OutcomeCase& c = GetParam();
    AdsTestScene scene(c.settings);
    scene.ads().adsConfig->EnableReward = c.enableReward;
    scene.Request();
    // A request that cannot show an ad may already have ended here, with its waiting screen gone.
    EXPECT_TRUE(scene.IsWaitingScreenUp() || !scene.outcomes.empty());
    if (c.closeAt) {
        scene.Seconds(*c.closeAt);
        scene.network().CloseAd();
    }
    // Outlasts the slowest case, 0.5 s of countdown plus 2.5 s of reward delay, so a late reward
    // that wrongly ran a second action would be counted below.
    scene.Seconds(6);
    ASSERT_EQ(scene.outcomes.size(), 1u);
    EXPECT_EQ(scene.outcomes[0], c.outcome);
    EXPECT_TRUE(scene.screenUpAtOutcome) << "the caller's action runs before the screen closes";
    EXPECT_FALSE(scene.IsWaitingScreenUp());
    EXPECT_FALSE(scene.network().IsShowing());
    EXPECT_EQ(scene.ToastText(), c.toast);
}

// The ads play a 0.5 s countdown; auto_close closes them when it ends, and reward_delay makes the
// reward report arrive that long after.
INSTANTIATE_TEST_SUITE_P(
    AdsManagerTest, RequestOutcome,
    testing::Values(
        OutcomeCase{"Watched", "countdown=0.5;auto_close=true", {}, true, "completed", ""},
        OutcomeCase{"RewardBeforeClose", "countdown=0.5", 1.0f, true, "completed", ""},
        OutcomeCase{"ClosedEarly", "countdown=3", 1.0f, true, "skipped", ""},
        OutcomeCase{"RewardWithinWindow",
                    "countdown=0.5;auto_close=true;reward_delay=1.5",
                    {},
                    true,
                    "completed",
                    ""},
        OutcomeCase{
            "RewardAfterWindow", "countdown=0.5;auto_close=true;reward_delay=2.5", {}, true, "skipped", ""},
        OutcomeCase{"NoFill", "fill=false", {}, true, "not available", kNoAd},
        OutcomeCase{"NoNetwork", "network=offline", {}, true, "not available", kNoNetwork},
        OutcomeCase{"SwitchedOff", "", {}, false, "not available", kNoAd},
        OutcomeCase{"SwitchedOffWithoutNetwork", "network=offline", {}, false, "not available", kNoNetwork},
        OutcomeCase{"ShowFailedWithoutClose", "show_fail=true", {}, true, "not available", kNoAd},
        OutcomeCase{"ShowFailedThenClosed", "show_fail=true;close_after_fail=true", {}, true, "skipped", ""}),
    [](const testing::TestParamInfo<OutcomeCase>& param) { return param.param.name; });

TEST(AdsManagerTest, RewardOneAndAHalfSecondsAfterTheCloseCompletesOnTheFifteenthOrSixteenthCheck) {
    AdsTestScene scene("countdown=0.5;auto_close=true;reward_delay=1.5");
    scene.Request();
    // This makes 117 frames, just short of the 2.0 s at which the reward is due. The 15 frames
    // after it reach 2.2 s, by which time the request must have completed.
    scene.Seconds(0.5f + 1.45f);
    EXPECT_TRUE(scene.outcomes.empty());
    scene.Seconds(0.25f);
    EXPECT_EQ(scene.outcomes, std::vector<std::string>{"completed"});
}

TEST(AdsManagerTest, SkipWithoutASkipActionOnlyLogsAndClosesTheWaitingScreen) {
    AdsTestScene scene("countdown=3");
    // Passes an empty std::function as the skip action; calling it unchecked would throw
    // std::bad_function_call.
    scene.Request(false);
    scene.Seconds(0.5f);
    scene.network().CloseAd();
    scene.Seconds(2.5f);
    EXPECT_TRUE(scene.outcomes.empty());
    EXPECT_FALSE(scene.IsWaitingScreenUp());
    EXPECT_EQ(std::count(scene.logLines.begin(), scene.logLines.end(), "Cvnlog: Reward Skip!"), 1);
}

TEST(AdsManagerTest, RepeatedOrLateReportsRunNoSecondOutcome) {
    AdsTestScene scene("countdown=0.5;auto_close=true");
    scene.Request();
    scene.Seconds(3);
    // The request has completed by now, so these direct calls stand for reports that arrive too
    // late.
    RewardedAdManager& unit = *scene.ads().rewardedAdManager;
    unit.RewardedVideoAdClosedEvent();
    unit.RewardedVideoAdShowFailedEvent({1, "late"});
    scene.Seconds(3);
    EXPECT_EQ(scene.outcomes, std::vector<std::string>{"completed"});
}

TEST(AdsManagerTest, AnAdWaitsWhileTheAppIsPausedAndGoesOnWhenItResumes) {
    AdsTestScene scene("countdown=0.5;auto_close=true");
    scene.Request();
    Application::SetPaused(true);
    EXPECT_TRUE(scene.network().IsPaused());
    // Frames go on during the pause, six times as long as the countdown, yet the ad must not end.
    scene.Seconds(3);
    EXPECT_TRUE(scene.outcomes.empty());
    EXPECT_TRUE(scene.network().IsShowing());
    Application::SetPaused(false);
    EXPECT_FALSE(scene.network().IsPaused());
    scene.Seconds(3);
    EXPECT_EQ(scene.outcomes, std::vector<std::string>{"completed"});
}

TEST(AdsManagerTest, ARequestWhileAnotherIsPendingIsDroppedWithoutAnOutcome) {
    // A second tap on an ad button: the first request answers it, and no failure shows over its success.
    AdsTestScene scene("countdown=0.5;auto_close=true;reward_delay=1");
    scene.Request();
    scene.Request();      // while the ad is on screen
    // The ad closes at 0.5 s and its reward is due at 1.5 s, so the third request falls between
    // them.
    scene.Seconds(0.7f);  // closed, waiting for the reward
    scene.Request();
    EXPECT_TRUE(scene.outcomes.empty());
    scene.Seconds(3);
    EXPECT_EQ(scene.outcomes, std::vector<std::string>{"completed"});
}

TEST(AdsManagerTest, CanShowRewardNeedsTheSwitchTheNetworkAndAReadyAd) {
    // Each condition is taken away and restored before the next, so a false answer points to one
    // cause.
    AdsTestScene scene("countdown=3");
    EXPECT_TRUE(scene.ads().CanShowReward());
    scene.ads().UpdateConfigData({{RemoteConfig::kEnableReward, false}});
    EXPECT_FALSE(scene.ads().CanShowReward());
    scene.ads().UpdateConfigData({{RemoteConfig::kEnableReward, true}});
    scene.network().settings.network = false;
    scene.network().ApplySettings();
    EXPECT_FALSE(scene.ads().CanShowReward());
    scene.network().settings.network = true;
    scene.network().ApplySettings();
    scene.network().settings.fill = false;
    EXPECT_FALSE(scene.ads().CanShowReward());
    scene.network().settings.fill = true;
    scene.Request();
    EXPECT_FALSE(scene.ads().CanShowReward()) << "an ad is on screen";
}

TEST(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    AdsTestScene scene;
    AdsManager* first = AdsManager::Instance;
    CreateAdsManager();
    // Gives the second manager a frame to remove itself.
    scene.Frames(1);
    EXPECT_EQ(AdsManager::Instance, first);
    EXPECT_TRUE(scene.ads().CanShowReward());
}

}  // namespace
}  // namespace bumpfall
