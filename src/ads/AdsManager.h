#pragma once

#include <functional>

#include "analytics/AdsSource.h"
#include "analytics/AdsType.h"
#include "platform/core/Component.h"

namespace bumpfall {

// Rewarded-ad orchestration; one persistent instance. No ad network is wired in yet, so no
// rewarded ad is ever ready.
class AdsManager : public Component {
public:
    static AdsManager* Instance;

    bool CanShowReward() const { return false; }

    // Asks for a rewarded ad; exactly one of the three outcomes runs. Missing skipped and
    // not-available actions only log. Without an ad unit the request is not available.
    void ShowRewarded(std::function<void()> CallbackRewardedAdCompleted,
                      std::function<void()> CallbackRewardedAdSkipped,
                      std::function<void()> CallbackRewardedNotAvailable,
                      CorvaneEventTracker::AdsType adsType, CorvaneEventTracker::AdsSource adsSource,
                      bool isShowLoadingAdsScreen);
};

}  // namespace bumpfall
