/*
 * Keeps the coin label in line with the profile's total, by a jump or by a tween that counts
 * currentCoin towards it. The reward path writes the profile first, then plays the coin flight,
 * whose completion starts the count. The label can therefore lag behind the profile for a while,
 * and currentCoin holds the shown value, not the owned one.
 */
#include "lobby/CoinUI.h"

#include <string>

#include "dialogs/MoreCoinDialog.h"
#include "lobby/EffectGetCoinUI.h"
#include "lobby/UIManager.h"
#include "match/GameManager.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenGuard.h"
#include "platform/ui/Text.h"
#include "progression/Coins.h"
#include "progression/UserDataManager.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

std::int32_t ProfileCoin() {
    return UserDataManager::Instance != nullptr ? UserDataManager::Instance->userData.Coin : 0;
}

}  // namespace

void CoinUI::Awake() {
    if (btnMoreCoin != nullptr) {
        btnMoreCoin->onClick.AddListener([this] { ShowDialogMoreCoin(); });
    }
    UpdateCoinUI(true);
}

void CoinUI::ShowCurrentCoin() {
    if (txtTotalCoin != nullptr) {
        txtTotalCoin->text = std::to_string(currentCoin);
    }
}

void CoinUI::UpdateCoinUI(bool isImmediately) {
    if (isImmediately) {
        // A count still running would write over the value set below.
        tweenUpdateCoin.Kill();
        currentCoin = ProfileCoin();
        ShowCurrentCoin();
        return;
    }
    // A new count starts from the value shown, where the old one stood.
    tweenUpdateCoin.Kill();
    TweenGuard::Protect(gameObject(), this);  // a scene reload mid-count kills the count with the counter
    // The end value is read once, here. With 1200 shown and 1700 in the profile, the label runs
    // from 1200 to 1700 in one second.
    tweenUpdateCoin = TweenEngine::Instance()
                          .To<std::int32_t>([this] { return currentCoin; },
                                            [this](std::int32_t value) { currentCoin = value; },
                                            ProfileCoin(), timeTweenCoinUI)
                          .SetTarget(this)
                          .OnUpdate([this] { ShowCurrentCoin(); });
}

void CoinUI::ShowDialogMoreCoin() {
    if (uiManager != nullptr && uiManager->moreCoinDialog != nullptr) {
        uiManager->moreCoinDialog->SetActive([this] { RewardCoinSuccess(); });
    }
}

void CoinUI::RewardCoinSuccess() {
    if (UserDataManager::Instance == nullptr) {
        return;
    }
    // Saved before any animation, so the reward does not depend on the flight finishing.
    UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt,
                                              AddCoins(UserDataManager::Instance->userData.Coin, rewardCoin));
    if (!gameObject().activeInHierarchy()) {
        return;  // corrected at the next immediate update
    }
    GameManager* gameManager = uiManager != nullptr && uiManager->sceneController != nullptr
                                   ? uiManager->sceneController->gameManager
                                   : nullptr;
    if (gameManager != nullptr && gameManager->effectGetCoinUI != nullptr) {
        // No points are passed, so the coins fly from the effect's startObj to its endObj.
        gameManager->effectGetCoinUI->PlayEffect([this] { UpdateCoinUI(false); });
    } else {
        UpdateCoinUI(false);
    }
}

}  // namespace bumpfall
