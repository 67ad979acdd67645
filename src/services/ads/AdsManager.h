#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsConfig.h"
#include "ads/RewardedAdManager.h"
#include "analytics/EventTypes.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

class AdWaitCover;

// The screens' one entry point to rewarded ads: every request it takes ends in exactly one outcome,
// completed, skipped or not available. Persistent; the first instance wins.
class AdsManager : public Component {
public:
    static EngineLocal<AdsManager*> Instance;

    static constexpr const char* str_ads_no_available = "Ad not available!!!";
    static constexpr const char* str_internet_no_available =
        "No connections are available! \nCheck your network connection!";

    std::unique_ptr<AdsConfig> adsConfig;
    std::unique_ptr<RewardedAdManager> rewardedAdManager;
    AdWaitCover* waitLoadingAdsScreen = nullptr;  // the WaitLoadingAdsScreen, set in the scene
    // The ad network's application key, a setting of the build handed over once at start.
    std::string appKey;

    void Awake() override;
    void OnDestroy() override;

    // Takes the activated remote configuration.
    void UpdateConfigData(const ConfigData& configData);
    // Passes the app's pause state on to the ad network; called whenever the app is paused or resumed.
    void OnApplicationPause(bool isPaused);

    // Missing skip and not-available actions only log. With isShowLoadingAdsScreen the waiting screen
    // covers the game until the outcome's action has run. A request made while another is open is
    // dropped without an outcome: the open one answers the tap that made it.
    void ShowRewarded(std::function<void()> CallbackRewardedAdCompleted,
                      std::function<void()> CallbackRewardedAdSkipped,
                      std::function<void()> CallbackRewardedNotAvailable, AdsType adsType,
                      AdsSource adsSource, bool isShowLoadingAdsScreen);
    bool CanShowReward() const;

private:
    void Initialise();

    int pauseListener = 0;
};

}  // namespace bumpfall
