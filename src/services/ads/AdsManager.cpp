/*
 * Sets up rewarded ads and guards the way to them. Awake builds the configuration, the network
 * hooks and the RewardedAdManager; ShowRewarded then wraps the caller's three actions with
 * whatever must follow them, such as closing the waiting screen or showing a toast, and passes
 * them on. The RewardedAdManager picks the one action that runs, so the wrapping has to be
 * finished before the hand-over.
 */
#include "ads/AdsManager.h"

#include "ads/AdWaitCover.h"
#include "analytics/GameEventTracker.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "util/ToolUtils.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {

EngineLocal<AdsManager*> AdsManager::Instance;

namespace {

// Chains two actions into one. The first may be empty and is then skipped; the second is called
// untested, so it must hold a function.
std::function<void()> Then(std::function<void()> first, std::function<void()> second) {
    return [first = std::move(first), second = std::move(second)] {
        if (first) {
            first();
        }
        second();
    };
}

}  // namespace

void AdsManager::Awake() {
    // A duplicate stops before Initialise, so it neither registers a second pause listener nor
    // replaces the network's handlers.
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Initialise();
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void AdsManager::OnDestroy() {
    // Zero means no listener was registered, as in a duplicate that never ran Initialise.
    if (pauseListener != 0) {
        Application::RemovePauseListener(pauseListener);
        pauseListener = 0;
    }
    if (Instance == this) {
        Instance = nullptr;
        TestAdNetwork::GetInstance().onImpressionDataReady = nullptr;
    }
}

// The order matters: the configuration is filled first because the RewardedAdManager keeps a
// reference to it, and the same object is later refreshed in place by UpdateConfigData.
void AdsManager::Initialise() {
    adsConfig = std::make_unique<AdsConfig>();
    adsConfig->UpdateAdConfigData(RemoteConfig::GetInstance().configData);
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    network.Init(appKey);
    network.onImpressionDataReady = &GameEventTracker::LogImpressionSuccessEvent;
    rewardedAdManager = std::make_unique<RewardedAdManager>(*adsConfig);
    rewardedAdManager->InitAdCallback();
    pauseListener = Application::AddPauseListener([this](bool isPaused) { OnApplicationPause(isPaused); });
}

void AdsManager::UpdateConfigData(const ConfigData& configData) {
    adsConfig->UpdateAdConfigData(configData);
}

void AdsManager::OnApplicationPause(bool isPaused) {
    TestAdNetwork::GetInstance().OnApplicationPause(isPaused);
}

void AdsManager::ShowRewarded(std::function<void()> CallbackRewardedAdCompleted,
                              std::function<void()> CallbackRewardedAdSkipped,
                              std::function<void()> CallbackRewardedNotAvailable, AdsType adsType,
                              AdsSource adsSource, bool isShowLoadingAdsScreen) {
    // A second tap while an ad is opening or on screen: the open request gives the one outcome, and this
    // one must neither toast a failure over it nor close the waiting screen under it.
    if (rewardedAdManager && rewardedAdManager->IsRequestOpen()) {
        Log::Info("AdsManager: a rewarded ad is already open; the request is dropped");
        return;
    }
    if (!CallbackRewardedAdSkipped) {
        CallbackRewardedAdSkipped = [] { Log::Info("Cvnlog: Reward Skip!"); };
    }
    if (!CallbackRewardedNotAvailable) {
        CallbackRewardedNotAvailable = [] { Log::Info("Cvnlog: Reward Skip!"); };
    }
    if (isShowLoadingAdsScreen && waitLoadingAdsScreen) {
        waitLoadingAdsScreen->Show();
        // The closures hold the screen's pointer rather than this manager, so the screen must
        // outlive the request.
        AdWaitCover* screen = waitLoadingAdsScreen;
        const auto close = [screen] { screen->Close(); };
        CallbackRewardedAdCompleted = Then(std::move(CallbackRewardedAdCompleted), close);
        CallbackRewardedAdSkipped = Then(std::move(CallbackRewardedAdSkipped), close);
        CallbackRewardedNotAvailable = Then(std::move(CallbackRewardedNotAvailable), close);
    }
    // Logged for each request that gets past the open-request check, even when no ad can be shown.
    GameEventTracker::LogRewardClickToShow(adsType, adsSource);
    if (Instance == nullptr || !rewardedAdManager) {
        CallbackRewardedNotAvailable();
        return;
    }
    // Wrapped last, so the order is the caller's action, then closing the waiting screen, then the
    // toast. The connection is tested when the outcome runs, not when the request is made.
    CallbackRewardedNotAvailable = Then(std::move(CallbackRewardedNotAvailable), [] {
        ToastUIScript::ShowToast(ToolUtils::IsInternetAvailable() ? str_ads_no_available
                                                                  : str_internet_no_available);
    });
    rewardedAdManager->ShowRewarded(std::move(CallbackRewardedAdCompleted),
                                    std::move(CallbackRewardedAdSkipped),
                                    std::move(CallbackRewardedNotAvailable), adsType, adsSource);
}

bool AdsManager::CanShowReward() const {
    // Testing rewardedAdManager first also guards adsConfig, which Initialise creates before it.
    return rewardedAdManager && adsConfig->EnableReward && ToolUtils::IsInternetAvailable() &&
           RewardedAdManager::IsRewardedVideoAvailable();
}

}  // namespace bumpfall
