/*
 * Answers every rewarded-ad request at once, inside the call, as not available; the completed and
 * skipped callbacks are dropped without being run.
 */
#include "ads/AdsManager.h"

#include "platform/core/Log.h"

namespace bumpfall {

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::ShowRewarded(std::function<void()> CallbackRewardedAdCompleted,
                              std::function<void()> CallbackRewardedAdSkipped,
                              std::function<void()> CallbackRewardedNotAvailable,
                              CorvaneEventTracker::AdsType, CorvaneEventTracker::AdsSource, bool) {
    (void)CallbackRewardedAdCompleted;
    (void)CallbackRewardedAdSkipped;
    // Calling an empty std::function throws, so a missing callback ends in a log line.
    if (CallbackRewardedNotAvailable) {
        CallbackRewardedNotAvailable();
    } else {
        Log::Info("Cvnlog: Reward Skip!");
    }
}

}  // namespace bumpfall
