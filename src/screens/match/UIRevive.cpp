/*
 * Decides what follows the player's fall. CheckShowRevive either ends the match at once or freezes
 * it and opens the offer, whose countdown runs in Update and ends the match at zero. PressRevive
 * asks for the ad, and a watched one leads to Revive, which undoes the freeze and puts the fighter
 * back. Revive uses the player pointers that CheckShowRevive stored, so the offer has to come
 * first.
 */
#include "match/UIRevive.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/GroundController.h"
#include "match/Infomation.h"
#include "match/RivalName.h"
#include "match/SceneController.h"
#include "match/TargetPoint.h"
#include "match/UIEndGame.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {

void UIRevive::Awake() {
    if (btnRevive != nullptr) {
        btnRevive->onClick.AddListener([this] { PressRevive(); });
    }
}

void UIRevive::OnEnable() {
    time = kOfferSeconds;
}

void UIRevive::Update() {
    // The frame that brings time to zero or below still draws an empty ring and returns; the next
    // Update ends the match. The cast drops the fraction, so 4.9 seconds show as 4 and the last
    // second as 0.
    if (time > 0) {
        time -= Time::deltaTime();
        if (textTime != nullptr) {
            textTime->text = std::to_string(static_cast<int>(std::max(time, 0.0f)));
        }
        if (cricleImg != nullptr) {
            cricleImg->fillAmount = std::max(time, 0.0f) / kOfferSeconds;
        }
        return;
    }
    sceneController->GameOver();
    gameObject().SetActive(false);
}

void UIRevive::SetBumper(const std::string& rival) {
    bumper = rival;
    ShowBumpedBy(txtBumpedBy, bumper);
}

void UIRevive::CheckShowRevive() {
    const auto& used = gameManager->enemyPool->listEnemyUsed;
    // With no rivals in the list this is false, and the match ends without an offer.
    const bool anyAlive =
        std::any_of(used.begin(), used.end(), [](const EnemyMovement* e) { return !e->information->isDead; });
    const bool canShow = AdsManager::Instance != nullptr && AdsManager::Instance->CanShowReward();
    if (!canShow || isRevived || !anyAlive) {
        UIEndGame* result =
            sceneController->uiManager != nullptr ? sceneController->uiManager->uiEndGame : nullptr;
        // Told before GameOver, since HoldForFall applies to the next result shown.
        if (result != nullptr) {
            result->HoldForFall(bumper);
        }
        sceneController->GameOver();
        return;
    }
    playerInfor = sceneController->playerInfor;
    playerRigid = sceneController->playerRigid;
    sceneController->groundController->needScale = false;
    playerInfor->gameObject().SetActive(false);
    gameObject().SetActive(true);
    sceneController->isGameOver = true;
    SetEnemiesFrozen(true);
    // Set when the offer opens, not when the ad is watched, so an offer left to run out is used up
    // as well.
    isRevived = true;
}

void UIRevive::PressRevive() {
    AdsManager* ads = AdsManager::Instance;
    if (ads == nullptr) {
        ToastUIScript::ShowToast("Ads not available!");
        return;
    }
    // Without an ad ready the offer stays up and keeps counting down; the request still goes out,
    // so that the player is told and the press is counted.
    const bool offerHidden = ads->CanShowReward();
    // Read before the ad is requested and kept for the callback below. Deactivating this object
    // stops its Update, so the countdown can't end the match while the ad is on screen.
    if (offerHidden) {
        gameObject().SetActive(false);
        if (uiManager != nullptr && uiManager->uiGamePlay != nullptr) {
            uiManager->uiGamePlay->SetActive(false);
        }
    }
    SceneController* scene = sceneController;
    // Once the offer is hidden every outcome but the revive ends the match: an ad that was ready at
    // the press and is gone at the show must not leave the match frozen without a screen.
    ads->ShowRewarded([this] { Revive(); },
                      [scene] {
                          ToastUIScript::ShowToast("Cancel!");
                          scene->GameOver();
                      },
                      [scene, offerHidden] {
                          ToastUIScript::ShowToast("Ads not available!");
                          if (offerHidden) {
                              scene->GameOver();
                          }
                      },
                      AdsType::Revive, AdsSource::EndGame, true);
}

// Reverses the steps of CheckShowRevive: needScale, the fighter's object, isGameOver and the
// frozen rivals.
void UIRevive::Revive() {
    sceneController->groundController->needScale = true;
    gameObject().SetActive(false);
    playerInfor->isDead = false;
    sceneController->isGameOver = false;
    if (uiManager != nullptr && uiManager->uiGamePlay != nullptr) {
        // Enabling the HUD again runs its OnEnable, which starts the skill charge from empty.
        uiManager->uiGamePlay->SetActive(true);
    }
    SetEnemiesFrozen(false);
    GameObject& fighter = playerInfor->gameObject();
    fighter.SetActive(true);
    // Placed one unit above the chosen point and held there as a kinematic body for a second
    // before it can drop. The rivals are already free to move in that time.
    fighter.transform().SetPosition(gameManager->targetPoint->GetRandomPlayerPoint() + Vector3(0, 1, 0));
    Rigidbody* body = playerRigid;
    body->isKinematic = true;
    // The delay is given the scene controller as its owner, not this screen, which was deactivated
    // above.
    ToolUtils::DelayFunction(
        sceneController, [body] { body->isKinematic = false; }, 1.0f);
}

void UIRevive::SetEnemiesFrozen(bool frozen) {
    // Kinematic bodies ignore forces and collisions' pushes, so the rivals stop being driven by
    // physics while the flag is set.
    for (EnemyMovement* enemy : gameManager->enemyPool->listEnemyUsed) {
        enemy->rigid->isKinematic = frozen;
    }
}

}  // namespace bumpfall
