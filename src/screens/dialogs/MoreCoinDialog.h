#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class Popup;

// Offers coins for a rewarded ad; the opener hands in what the reward does.
class MoreCoinDialog : public Component {
public:
    AnimatedButton* btnShowReward = nullptr;
    Popup* popup = nullptr;
    std::function<void()> callbackRewardComplete;

    // Remembers the reward action and shows the dialog.
    void SetActive(std::function<void()> callbackRewardComplete);

    void Awake() override;

private:
    void ShowRewardGetCoin();
};

}  // namespace bumpfall
