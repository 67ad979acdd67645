#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace bumpfall {

class AnimatedButton;
class Text;
class UIManager;

// The coin counter of the lobby and the inventory: the total, which jumps or counts to a new value,
// and the button that offers coins for a rewarded ad.
class CoinUI : public Component {
public:
    static constexpr std::int32_t rewardCoin = 500;  // coins for one rewarded ad
    static constexpr float timeTweenCoinUI = 1.0f;   // seconds of one count

    UIManager* uiManager = nullptr;
    Text* txtTotalCoin = nullptr;
    AnimatedButton* btnMoreCoin = nullptr;
    std::int32_t currentCoin = 0;  // what the label shows, also while counting
    Tween tweenUpdateCoin;

    // Jumps to the profile's coin total, or counts to it from the value shown.
    void UpdateCoinUI(bool isImmediately);
    // Opens the free-coins dialog with the 500-coin reward.
    void ShowDialogMoreCoin();
    // The reward: adds the coins and, while the counter shows, flies coins to it and counts.
    void RewardCoinSuccess();

    void Awake() override;

private:
    void ShowCurrentCoin();
};

}  // namespace bumpfall
