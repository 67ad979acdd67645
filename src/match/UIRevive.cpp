/*
 * Decides, when the player falls, between ending the match and freezing it behind a revive offer.
 */
#include "match/UIRevive.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/GroundController.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace bumpfall {

void UIRevive::CheckShowRevive() {
    const auto& used = gameManager->enemyPool->listEnemyUsed;
    // An empty list counts as nobody alive, so the match then ends without an offer.
    const bool anyAlive =
        std::any_of(used.begin(), used.end(), [](const EnemyMovement* e) { return !e->information->isDead; });
    const bool canShow = AdsManager::Instance != nullptr && AdsManager::Instance->CanShowReward();
    if (!canShow || isRevived || !anyAlive) {
        sceneController->GameOver();
        return;
    }
    sceneController->groundController->needScale = false;
    sceneController->playerInfor->gameObject().SetActive(false);
    gameObject().SetActive(true);
    sceneController->isGameOver = true;
    // Kinematic bodies are not moved by forces or collisions, so the rivals are not pushed about
    // while the offer is open.
    for (EnemyMovement* enemy : used) {
        enemy->rigid->isKinematic = true;
    }
    // Set when the offer opens, not when it is accepted, so a second fall goes straight to
    // GameOver.
    isRevived = true;
}

}  // namespace bumpfall
