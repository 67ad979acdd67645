#pragma once

#include <functional>
#include <string>

#include "platform/ads/ImpressionData.h"
#include "platform/ads/TestAdSettings.h"

namespace bumpfall {

class EngineServices;

class TestAdView;

// An error the network reports with a show failure.
struct AdError {
    int code = 0;
    std::string description;
};

// The ad-mediation stand-in: rewarded ads are full-screen in-game test ads with a countdown and a close
// button. Its reports arrive on the main thread, from the frame after the call that caused them.
class TestAdNetwork {
public:
    static constexpr int kNoFillCode = 509;
    static constexpr const char* kNetworkName = "TestAdNetwork";
    static constexpr const char* kAdUnit = "rewarded_video";

    static TestAdNetwork& GetInstance();

    TestAdSettings settings;

    // Reports of the rewarded ad, in the order a watched ad gives them: opened (with the impression),
    // clicked (each tap on the ad), rewarded, closed; or show failed, perhaps followed by closed.
    std::function<void()> onRewardedVideoAdOpened;
    std::function<void()> onRewardedVideoAdClicked;
    std::function<void()> onRewardedVideoAdRewarded;
    std::function<void(const AdError&)> onRewardedVideoAdShowFailed;
    std::function<void()> onRewardedVideoAdClosed;
    std::function<void(const ImpressionData*)> onImpressionDataReady;

    // Starts the network (an engine must run): loads the settings from the data directory, applies their
    // network reachability and builds the ad's screen on a persistent object.
    void Init(const std::string& appKey);
    // Applies the reachability of `settings` (call again after changing them).
    void ApplySettings();
    // While paused, an ad on screen stands still: its countdown and a due reward wait.
    void OnApplicationPause(bool isPaused);
    bool IsPaused() const { return isPaused; }

    // Started, filled, and no ad on screen.
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo();

    // The ad on screen, as its buttons drive it.
    bool IsShowing() const;
    void ClickAd();
    void CloseAd();
    // Whole seconds left on the countdown; 0 once the reward is earned.
    int SecondsLeft() const;

private:
    friend class TestAdView;
    friend class EngineServices;  // makes the one of each engine
    TestAdNetwork() = default;

    TestAdView* view = nullptr;
    std::string appKey;
    bool isPaused = false;
};

}  // namespace bumpfall
