/*
 * Shows the result of a match, pays its coins and trophies and offers to double the coins for an
 * ad. HoldForFall, where a fall is to stay in view, has to come before SetActive, because
 * SetActive and RewardStep read the delay it sets. SetActive opens the screen once and schedules
 * RewardStep, which works out the rewards, stores them and starts the coin count; Collect can add
 * the same coins one more time. The amount on display runs separately from totalCoin, so storing
 * does not wait for the animation.
 */
#include "match/UIEndGame.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "analytics/GameEventTracker.h"
#include "audio/AudioController.h"
#include "dialogs/RateMeDialog.h"
#include "lobby/EffectGetCoin.h"
#include "lobby/UIManager.h"
#include "match/CameraController.h"
#include "match/EnemyNameGenerator.h"
#include "match/FPS.h"
#include "match/Infomation.h"
#include "match/PlayerName.h"
#include "match/RivalName.h"
#include "match/SceneController.h"
#include "match/UIGamePlay.h"
#include "match/WinBanner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/render/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenGuard.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progression/Coins.h"
#include "progression/GameData.h"
#include "progression/Pet.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {

namespace {

constexpr Vector3 kPetEffectOffset{0, 0, -1};  // the pet's coins start a little towards the camera

}  // namespace

void UIEndGame::HoldForFall(const std::string& bumper) {
    // A delay above zero holds back the fade-in and the close-up and shows the fall banner for the
    // same time.
    revealDelay = kFallMomentSeconds;
    ShowBumpedBy(txtBumpedBy, bumper);
}

void UIEndGame::Awake() {
    if (btnRewardX2 != nullptr) {
        btnRewardX2->onClick.AddListener([this] { ShowReward(); });
    }
    if (btnNextGame != nullptr) {
        btnNextGame->onClick.AddListener([this] {
            if (sceneController != nullptr) {
                sceneController->ReloadScene();
            }
        });
    }
}

void UIEndGame::SetActive(int top, int kill) {
    // One result per match: its rewards are paid and the match counted once.
    if (opened) {
        Log::Warning("UIEndGame: the result screen is already open for place " + std::to_string(lastTop));
        return;
    }
    // Set before anything else happens, so a second call stops at the check above. lastTop and
    // lastKill keep the result for RewardStep, which runs later.
    opened = true;
    lastTop = top;
    lastKill = kill;
    gameObject().SetActive(true);
    if (uiManager != nullptr && uiManager->uiGamePlay != nullptr) {
        uiManager->uiGamePlay->SetActive(false);
    }
    if (btnNextGame != nullptr) {
        // GrowNextGame brings the button back after its wait.
        btnNextGame->gameObject().SetActive(false);
    }
    if (catPreview != nullptr) {
        catPreview->SetActive(true);
        if (SkinManager::Instance != nullptr) {
            SkinManager::Instance->ApplyCharacterSkin(catPreview->transform(),
                                                      SkinManager::Instance->GetPlayerSkin());
        }
    }
    if (canvasGroup != nullptr) {
        // Hidden too, so that a win shows the winner until the rewards come in.
        canvasGroup->blocksRaycasts = false;
        canvasGroup->alpha = 0;
    }
    // A win waits for kWinRewardDelay, the time also given to the banner; other places get a delay
    // of zero.
    StartRoutine(DelayedCall([this] { RewardStep(); }, top == 1 ? kWinRewardDelay : 0.0f));
    if (top == 1 && winBanner != nullptr) {
        winBanner->Show(kWinRewardDelay);
    }
    // A lost match gets its close-up from here. For a win it comes with RewardStep, so that the
    // winner stays in view first.
    if (top != 1) {
        ShowCloseUp();
    }
    if (revealDelay > 0 && goFellBanner != nullptr) {
        goFellBanner->SetActive(true);
        StartRoutine(DelayedCall([this] { goFellBanner->SetActive(false); }, revealDelay));
    }
}

// Pays and shows the match's rewards. The steps depend on each other: the amounts come before the
// event and the labels that use them, and the labels are reset before the coin count starts.
void UIEndGame::RewardStep() {
    if (canvasGroup != nullptr) {
        canvasGroup->blocksRaycasts = true;
        // The fade alone waits for the fall; the rewards below are worked out and stored without
        // that delay.
        if (revealDelay > 0) {
            StartRoutine(DelayedCall([this] { TweenFade(*canvasGroup, 1, kFadeInSeconds); }, revealDelay));
        } else {
            TweenFade(*canvasGroup, 1, kFadeInSeconds);
        }
    }
    coinPlus = AddCoins(GameData::PlaceCoin(lastTop), GameData::KillCoin(lastKill));
    const Pet* pet = catPreview != nullptr ? catPreview->GetComponentInChildren<Pet>(true) : nullptr;
    // The pet's bonus is a percentage of the match coins: 50 coins with a goldFactor of 20 give
    // 10. The product is formed in 64 bits so that it cannot overflow before the division, which
    // drops fractions: 15 coins at 10 percent give 1.
    coinPetPlus = pet != nullptr
                      ? static_cast<std::int32_t>(static_cast<std::int64_t>(coinPlus) * pet->goldFactor / 100)
                      : 0;
    UserDataManager* profile = UserDataManager::Instance;
    totalCoin = profile != nullptr ? profile->userData.Coin : 0;
    totalTrophy = profile != nullptr ? profile->userData.Trophy : 0;
    // The change depends on the trophies owned before this match, so it is worked out before it is
    // added to the total.
    trophyPlus = GetTrophyRewarded(totalTrophy, lastTop);
    totalTrophy += trophyPlus;

    const std::optional<std::int32_t> fps =
        sceneController != nullptr && sceneController->fps != nullptr
            ? std::optional<std::int32_t>(sceneController->fps->GetAverageFPS())
            : std::nullopt;
    GameEventTracker::LogGameOver(lastTop == 1 ? GameResult::Win : GameResult::Lose, lastTop,
                                  AddCoins(coinPlus, coinPetPlus), lastKill, trophyPlus, fps);
    SetUpUI(lastTop, lastKill);
    CheckShowRateMe(lastTop);
    const bool hasPetBonus = coinPetPlus > 0;
    StartRoutine(DelayedCall([this, hasPetBonus] { CountMatchCoins(hasPetBonus); }, kCountDelay));
    // A pet bonus brings a second count after the first, so the button gets a wait of its own for
    // that case.
    StartRoutine(GrowNextGame(hasPetBonus ? kNextGameWaitPet : kNextGameWait));

    totalCoin = AddCoins(totalCoin, AddCoins(coinPlus, coinPetPlus));
    if (profile != nullptr) {
        profile->UpdateUserData(std::nullopt, totalTrophy, std::nullopt, totalCoin, std::nullopt);
    } else {
        Log::Warning("UIEndGame: no profile store, the match's rewards are not kept");
    }
    // Opens the way for Collect. Before this point the coin amounts and totalCoin are not yet set,
    // so there would be nothing correct to double.
    rewarded = true;

    if (uiManager != nullptr) {
        if (uiManager->enemyNameGenerator != nullptr) {
            uiManager->enemyNameGenerator->gameObject().SetActive(false);
        }
        if (uiManager->playerName != nullptr) {
            uiManager->playerName->gameObject().SetActive(false);
        }
    }
    // For a lost match this repeats the earlier request with the same camera index; for a win it
    // is the first one.
    ShowCloseUp();
    if (lastTop == 1 && goWinEffect != nullptr) {
        goWinEffect->SetActive(true);
    }
    if (sceneController != nullptr && sceneController->playerInfor != nullptr) {
        // The preview figure represents the player from here on, so the fighter itself is hidden.
        sceneController->playerInfor->gameObject().SetActive(false);
    }
}

void UIEndGame::ShowCloseUp() {
    if (cameraController == nullptr) {
        return;
    }
    if (revealDelay > 0) {
        StartRoutine(DelayedCall([this] { cameraController->SwitchCamera(1); }, revealDelay));
    } else {
        cameraController->SwitchCamera(1);
    }
}

// Counts in sequence: the match coins first, then the coins flying from the pet, then the pet's
// bonus. If the effect or the pet is missing, the bonus is counted at once, so the display still
// reaches the full sum.
void UIEndGame::CountMatchCoins(bool hasPetBonus) {
    UpdateCoinUI(coinPlus, kCountSeconds, [this, hasPetBonus] {
        if (!hasPetBonus) {
            return;
        }
        const auto countBonus = [this] { UpdateCoinUI(coinPetPlus, kCountSeconds, nullptr); };
        // Looked up again when the first count has ended, instead of keeping a pointer from
        // RewardStep across the animation.
        const Pet* pet = catPreview != nullptr ? catPreview->GetComponentInChildren<Pet>(true) : nullptr;
        if (effectGetCoin == nullptr || pet == nullptr) {
            countBonus();
            return;
        }
        effectGetCoin->PlayEffect(countBonus, pet->transform().position() + kPetEffectOffset);
    });
}

Routine UIEndGame::GrowNextGame(float wait) {
    if (btnNextGame == nullptr) {
        co_return;
    }
    Transform& button = btnNextGame->transform();
    // The scale is zeroed before the button is activated; otherwise it would show at full size
    // during the wait.
    button.SetLocalScale(Vector3(0, 0, 0));
    btnNextGame->gameObject().SetActive(true);
    co_await WaitForSeconds(wait);
    TweenScale(button, 1, kNextGameGrow);
}

std::int32_t UIEndGame::GetTrophyRewarded(std::int32_t currentTrophy, int currentrank) const {
    // Places past the end of the table are treated like its last one, and anything below 1 counts
    // as first place.
    return GameData::TrophyChange(currentTrophy, std::clamp(currentrank, 1, GameData::kLastTablePlace));
}

// Counts the match and decides whether to ask for a rating. The return value tells whether the
// request was scheduled, not whether the dialog appeared.
bool UIEndGame::CheckShowRateMe(int rank) {
    const int count = PlayerPrefs::GetInt(kCountGamePlayKey, 0) + 1;
    try {
        PlayerPrefs::SetInt(kCountGamePlayKey, count);
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("UIEndGame: match count not stored: ") + error.what());
    }
    Log::Info("RateMeDialog rank " + std::to_string(rank) + " countGamePlay " + std::to_string(count));
    // The first match does not ask. Later matches ask after a first or second place, and the fifth
    // asks whatever the place: place 20 in match 5 passes, place 3 in match 4 does not.
    if (count != 5 && (rank > 2 || count < 2)) {
        return false;
    }
    // The dialog applies its own further conditions.
    ToolUtils::DelayFunction(
        this,
        [] {
            if (RateMeDialog* dialog = RateMeDialog::Instance()) {
                dialog->ShowRateDialog();
            }
        },
        kRateDialogDelay);
    return true;
}

void UIEndGame::UpdateCoinUI(std::int32_t plus, float duration, std::function<void()> onComplete) {
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::CountCoin);
    }
    // Each count moves the display by its own share, so counts that overlap (the doubled reward
    // arriving during the first count) end on the sum of them all.
    auto counted = std::make_shared<std::int32_t>(0);
    TweenGuard::Protect(gameObject(), this);
    TweenEngine::Instance()
        .To<std::int32_t>([counted] { return *counted; },
                          [this, counted](std::int32_t value) {
                              // Adds just the step since the last update: when the count goes from
                              // 30 to 45, the display grows by 15. Overlapping counts of 60 and 10
                              // therefore end 70 higher, whichever finishes first.
                              curCoinUI += value - *counted;
                              *counted = value;
                              ShowCoinUI();
                          },
                          plus, duration)
        .SetTarget(this)
        .OnComplete([onComplete = std::move(onComplete)] {
            // Callers pass nullptr when nothing follows, and calling an empty function would
            // throw.
            if (onComplete) {
                onComplete();
            }
        });
}

void UIEndGame::ShowCoinUI() {
    if (txtCoinReward != nullptr) {
        std::string text = "+";
        text += std::to_string(curCoinUI);
        txtCoinReward->text = text;
    }
}

// Says whether a place earns the highlighted badge: the upper half of the field, but no lower than
// third. With 13 fighters that is places 1 to 3, with 5 fighters places 1 and 2. First place is
// tested separately because half of a single fighter rounds down to 0.
bool UIEndGame::IsNotablePlace(int place, int fighters) {
    constexpr int kPodium = 3;
    return place == 1 || (place >= 1 && place <= std::min(kPodium, fighters / 2));
}

void UIEndGame::SetUpUI(int top, int kill) {
    if (txtResult != nullptr) {
        txtResult->text = "YOU ARE #" + std::to_string(top) + " !";
        TweenFade(*txtResult, 0.6f, 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    if (imgBg != nullptr) {
        imgBg->color = top == 1 ? colorWin : colorLose;
    }
    if (txtTop != nullptr) {
        txtTop->text = "Top " + std::to_string(top);
    }
    if (imgTopBadge != nullptr) {
        // The extra one is the player. Without a scene controller the place itself stands in for
        // the field size, which leaves first place as the one highlighted.
        const int fighters = sceneController != nullptr ? sceneController->amountOfEnemy + 1 : top;
        imgTopBadge->color = IsNotablePlace(top, fighters) ? colorTopBadge : colorTopPlain;
    }
    if (txtKill != nullptr) {
        txtKill->text = "Kill " + std::to_string(kill);
    }
    if (txtCoinReward != nullptr) {
        txtCoinReward->text = std::to_string(0);
    }
    if (txtTrophy != nullptr) {
        std::string text = std::to_string(trophyPlus);
        // A loss brings its own minus sign from the conversion, so a sign is added for gains
        // alone.
        if (trophyPlus > 0) {
            text.insert(text.begin(), '+');
        }
        txtTrophy->text = text;
    }
    // The winner's sound was already played by the scene controller's WinCheck.
    if (top != 1 && AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::Lose);
    }
}

void UIEndGame::ShowReward() {
    AdsManager* ads = AdsManager::Instance;
    if (ads == nullptr) {
        ToastUIScript::ShowToast("Ads not available!");
        return;
    }
    // The first callback is the one that pays; the other two just show a message and leave the
    // rewards as they are.
    ads->ShowRewarded([this] { Collect(); }, [] { ToastUIScript::ShowToast("Cancel!"); },
                      [] { ToastUIScript::ShowToast("Ads not available!"); }, AdsType::X2Reward,
                      AdsSource::EndGame, true);
}

void UIEndGame::Collect() {
    // One doubling per screen, even if a second ad was asked for before the first one paid.
    if (doubled || !rewarded) {
        return;
    }
    doubled = true;
    // Match coins and pet bonus are both doubled: 50 and 10 were paid by RewardStep, and another
    // 60 are added here.
    const std::int32_t matchCoins = AddCoins(coinPlus, coinPetPlus);
    totalCoin = AddCoins(totalCoin, matchCoins);
    // Stored before the effect starts, so leaving during the animation does not cost the player
    // the coins.
    if (UserDataManager::Instance != nullptr) {
        UserDataManager::Instance->UpdateUserData(std::nullopt, std::nullopt, std::nullopt, totalCoin,
                                                  std::nullopt);
    }
    // Stays empty when the button, the camera or the effect's end object is missing; PlayEffect is
    // then called without a start point.
    std::optional<Vector3> start;
    if (btnRewardX2 != nullptr) {
        btnRewardX2->gameObject().SetActive(false);
        const Camera* camera = cameraController != nullptr ? cameraController->othorCamera : nullptr;
        const auto* rect = btnRewardX2->GetComponent<RectTransform>();
        if (camera != nullptr && rect != nullptr && effectGetCoin != nullptr &&
            effectGetCoin->endObj != nullptr) {
            // The start point under the button is requested at the same distance from the camera
            // as the effect's end object, so both ends of the coins' flight lie equally far away.
            const float distance =
                (effectGetCoin->endObj->transform().position() - camera->transform().position()).magnitude();
            start = ScreenAnchor::WorldPointUnder(*camera, *rect, distance);
        }
    }
    const auto countDouble = [this, matchCoins] { UpdateCoinUI(matchCoins, kCountSeconds, nullptr); };
    if (effectGetCoin == nullptr) {
        // The display has to count the doubled coins even when there is no effect to trigger it.
        countDouble();
        return;
    }
    effectGetCoin->PlayEffect(countDouble, start);
}

}  // namespace bumpfall
