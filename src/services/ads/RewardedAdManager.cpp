/*
 * Runs one rewarded request from the network call to its outcome. ShowRewarded stores the three
 * actions and sets isRequestOpen; the network's reports then arrive through the handlers set by
 * InitAdCallback. A reward only sets a flag, while a close or a show failure starts a short wait
 * on the AdsManager, and the wait chooses the outcome. Each outcome first goes through EndRequest,
 * which lets a single one pass.
 */
#include "ads/RewardedAdManager.h"

#include "ads/AdsConfig.h"
#include "ads/AdsManager.h"
#include "analytics/GeneralGameEventTracker.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Log.h"
#include "util/ToolUtils.h"

namespace bumpfall {

using CorvaneEventTracker::GeneralGameEventTracker;

RewardedAdManager::RewardedAdManager(AdsConfig& config) : adsConfig(config) {}

RewardedAdManager::~RewardedAdManager() {
    // The handlers capture this object, so they must not stay registered after it is gone.
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    network.onRewardedVideoAdOpened = nullptr;
    network.onRewardedVideoAdClicked = nullptr;
    network.onRewardedVideoAdRewarded = nullptr;
    network.onRewardedVideoAdShowFailed = nullptr;
    network.onRewardedVideoAdClosed = nullptr;
}

void RewardedAdManager::InitAdCallback() {
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    network.onRewardedVideoAdOpened = [this] { RewardedVideoAdOpenedEvent(); };
    network.onRewardedVideoAdClicked = [this] { RewardedVideoAdClickedEvent(); };
    network.onRewardedVideoAdRewarded = [this] { RewardedVideoAdRewardedEvent(); };
    network.onRewardedVideoAdShowFailed = [this](const AdError& error) {
        RewardedVideoAdShowFailedEvent(error);
    };
    network.onRewardedVideoAdClosed = [this] { RewardedVideoAdClosedEvent(); };
}

bool RewardedAdManager::IsRewardedVideoAvailable() {
    return TestAdNetwork::GetInstance().IsRewardedVideoAvailable();
}

void RewardedAdManager::ShowRewarded(std::function<void()> CallbackRewardedAdCompleted,
                                     std::function<void()> CallbackRewardedAdSkipped,
                                     std::function<void()> CallbackRewardedNotAvailable, AdsType type,
                                     AdsSource source) {
    adsType = type;
    adsSource = source;
    // With rewards switched off the request goes straight to not available and no failure event is
    // logged.
    if (adsConfig.EnableReward) {
        // One ad at a time: while the last one's outcome is pending, no other is shown.
        if (!isRequestOpen && ToolUtils::IsInternetAvailable() && IsRewardedVideoAvailable()) {
            OnRewardComplete = std::move(CallbackRewardedAdCompleted);
            OnRewardSkip = std::move(CallbackRewardedAdSkipped);
            OnRewardNotAvailable = std::move(CallbackRewardedNotAvailable);
            isRequestOpen = true;
            isClosed = false;
            TestAdNetwork::GetInstance().ShowRewardedVideo();
            isRewardAds = false;
            return;
        }
        // No error code exists here, because the network was not asked to show anything.
        GeneralGameEventTracker::LogRewardShowFail(adsType, adsSource, std::nullopt);
    }
    if (CallbackRewardedNotAvailable) {
        CallbackRewardedNotAvailable();
    }
}

// The gate behind the single outcome: the first caller lowers the flag and gets true, and later
// callers get false and must run nothing. The flag falls before the outcome's action starts.
bool RewardedAdManager::EndRequest() {
    if (!isRequestOpen) {
        return false;
    }
    isRequestOpen = false;
    return true;
}

// With isLog false the reward action still runs, but no completion event is sent.
void RewardedAdManager::RewardedAdCompleted(bool isLog) {
    if (!EndRequest()) {
        return;
    }
    if (isLog) {
        GeneralGameEventTracker::LogRewardComplete(adsType, adsSource);
    }
    if (OnRewardComplete) {
        OnRewardComplete();
    }
}

void RewardedAdManager::RewardedAdSkipped() {
    if (!EndRequest()) {
        return;
    }
    GeneralGameEventTracker::LogRewardSkip(adsType, adsSource);
    if (OnRewardSkip) {
        OnRewardSkip();
    }
}

void RewardedAdManager::RewardedVideoAdOpenedEvent() {
    GeneralGameEventTracker::LogRewardShow(adsType, adsSource);
}

void RewardedAdManager::RewardedVideoAdClickedEvent() {
    GeneralGameEventTracker::LogRewardClick(adsType, adsSource);
}

// Only notes the reward. The action waits for the close report, whose routine reads this flag, so
// the player is rewarded after the ad has closed.
void RewardedAdManager::RewardedVideoAdRewardedEvent() {
    isRewardAds = true;
}

void RewardedAdManager::RewardedVideoAdShowFailedEvent(const AdError& error) {
    GeneralGameEventTracker::LogRewardShowFail(adsType, adsSource, error.code);
    // The failure is logged in any case, but the wait starts only while a request is open. It
    // leaves time for a close report, which would take over the decision.
    if (isRequestOpen && AdsManager::Instance) {
        AdsManager::Instance->StartRoutine(EndAfterShowFailure());
    }
}

void RewardedAdManager::RewardedVideoAdClosedEvent() {
    isClosed = true;
    AdsManager* owner = AdsManager::Instance;
    // Without an AdsManager there is nothing to run the wait on, so the request ends as skipped at
    // once.
    if (owner == nullptr) {
        Log::Error("RewardedAdManager: no AdsManager to wait for the reward");
        RewardedAdSkipped();
        return;
    }
    // A repeated close report starts no second wait.
    if (!owner->IsRoutineRunning(waitCheck)) {
        waitCheck = owner->StartRoutine(WaitCheckRewarded());
    }
}

// Gives a reward report that comes after the close time to arrive: 20 checks 0.1 s apart, about 2
// s in all. Each check follows its wait, so even a reward already noted is paid about 0.1 s after
// the close, and one arriving at 0.25 s is seen at the third check.
Routine RewardedAdManager::WaitCheckRewarded() {
    for (int check = 0; check < kRewardChecks; ++check) {
        co_await WaitForSecondsRealtime(kRewardCheckInterval);
        if (isRewardAds) {
            RewardedAdCompleted(true);
            co_return;
        }
    }
    RewardedAdSkipped();
}

Routine RewardedAdManager::EndAfterShowFailure() {
    co_await WaitForSecondsRealtime(kCloseAfterFailureWait);
    // After a close report WaitCheckRewarded owns the outcome, so this routine withdraws and
    // leaves the request open for it.
    if (isClosed || !EndRequest()) {
        co_return;
    }
    if (OnRewardNotAvailable) {
        OnRewardNotAvailable();
    }
}

}  // namespace bumpfall
