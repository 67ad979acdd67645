#pragma once

#include <functional>
#include <optional>

#include "analytics/EventTypes.h"
#include "platform/core/Routine.h"

namespace bumpfall {

class AdsConfig;
struct AdError;

// Shows rewarded ads and joins the network's separate reward and close reports into one outcome.
// Exactly one outcome runs per request: completed, skipped, or not available.
class RewardedAdManager {
public:
    static constexpr int kRewardChecks = 20;
    static constexpr float kRewardCheckInterval = 0.1f;  // seconds of real time
    // A close that follows a show failure comes within this many seconds of real time; without one the
    // request ends as not available.
    static constexpr float kCloseAfterFailureWait = 0.5f;

    explicit RewardedAdManager(AdsConfig& adsConfig);
    ~RewardedAdManager();
    RewardedAdManager(const RewardedAdManager&) = delete;
    RewardedAdManager& operator=(const RewardedAdManager&) = delete;

    AdsConfig& adsConfig;
    std::function<void()> OnRewardComplete;
    std::function<void()> OnRewardSkip;
    AdsType adsType = AdsType::Unknown;
    AdsSource adsSource = AdsSource::Lobby;
    bool isRewardAds = false;

    // Registers the network's report handlers.
    void InitAdCallback();
    void ShowRewarded(std::function<void()> CallbackRewardedAdCompleted,
                      std::function<void()> CallbackRewardedAdSkipped,
                      std::function<void()> CallbackRewardedNotAvailable, AdsType adsType,
                      AdsSource adsSource);
    // The outcomes of a shown ad; each runs only while that ad's request is still open.
    void RewardedAdCompleted(bool isLog);
    void RewardedAdSkipped();

    // Whether the network has an ad ready.
    static bool IsRewardedVideoAvailable();
    // A shown ad whose outcome has not run yet.
    bool IsRequestOpen() const { return isRequestOpen; }

    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClickedEvent();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdShowFailedEvent(const AdError& error);
    void RewardedVideoAdClosedEvent();

private:
    Routine WaitCheckRewarded();
    Routine EndAfterShowFailure();
    // Closes the request; false when it was already closed.
    bool EndRequest();

    std::function<void()> OnRewardNotAvailable;
    bool isRequestOpen = false;
    bool isClosed = false;  // the shown ad reported its close
    RoutineHandle waitCheck;
};

}  // namespace bumpfall
