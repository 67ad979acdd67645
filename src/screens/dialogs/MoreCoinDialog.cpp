/*
 * Trades a watched rewarded ad for an action chosen by the opener: SetActive stores that action
 * and shows the dialog, and a button press requests the ad, whose completion closes the popup and
 * then runs the action.
 */
#include "dialogs/MoreCoinDialog.h"

#include "ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {

void MoreCoinDialog::Awake() {
    if (btnShowReward != nullptr) {
        btnShowReward->onClick.AddListener([this] { ShowRewardGetCoin(); });
    }
}

void MoreCoinDialog::SetActive(std::function<void()> onRewardComplete) {
    callbackRewardComplete = std::move(onRewardComplete);
    gameObject().SetActive(true);
}

void MoreCoinDialog::ShowRewardGetCoin() {
    auto completed = [this] {
        if (popup != nullptr) {
            popup->_Close();
        }
        // Calling an empty std::function throws, so an opener that passed no action gets only the
        // close.
        if (callbackRewardComplete) {
            callbackRewardComplete();
        }
    };
    auto skipped = [] { ToastUIScript::ShowToast("Cancel!"); };
    auto notAvailable = [] { ToastUIScript::ShowToast("Ads not available!"); };
    // Without an ads manager the press still answers, with the same toast the manager would be
    // handed.
    if (AdsManager::Instance == nullptr) {
        notAvailable();
        return;
    }
    AdsManager::Instance->ShowRewarded(completed, skipped, notAvailable, CorvaneEventTracker::AdsType::Gold,
                                       CorvaneEventTracker::AdsSource::Shop, true);
}

}  // namespace bumpfall
