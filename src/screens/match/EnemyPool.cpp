/*
 * Moves a fixed set of enemies between an unused and a used list. Awake fills the unused list,
 * GetEnemy takes from its front, and KillEnemy or KillAllEnemy puts enemies back at its end, so
 * the longest unused one goes out next. An enemy in the pool is inactive, kinematic and a child of
 * the pool.
 */
#include "match/EnemyPool.h"

#include <algorithm>

#include "match/EnemyMovement.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace bumpfall {

void EnemyPool::Awake() {
    if (!enemyTemplate) {
        Log::Error("EnemyPool: no enemy template");
        return;
    }
    for (int i = 0; i < SceneController::max_enemy; ++i) {
        GameObject& enemy = enemyTemplate(transform());
        EnemyMovement* movement = enemy.GetComponent<EnemyMovement>();
        movement->rigid->isKinematic = true;
        enemy.transform().SetParent(&transform(), true);
        movement->gameManager = gameManager;
        movement->uiManager = uiManager;
        movement->sceneController = sceneController;
        enemy.SetActive(false);
        listEnemyNotUse.push_back(movement);
    }
}

EnemyMovement* EnemyPool::GetEnemy() {
    if (listEnemyNotUse.empty()) {
        Log::Error("EnemyPool: no enemy left in the pool");
        return nullptr;
    }
    EnemyMovement* enemy = listEnemyNotUse.front();
    listEnemyNotUse.erase(listEnemyNotUse.begin());
    enemy->rigid->isKinematic = false;
    listEnemyUsed.push_back(enemy);
    enemy->gameObject().SetActive(true);
    return enemy;
}

void EnemyPool::KillEnemy(EnemyMovement* enemy) {
    // Searching the used list first makes a second kill of the same enemy harmless: it can't enter
    // the unused list twice.
    auto it = std::find(listEnemyUsed.begin(), listEnemyUsed.end(), enemy);
    if (it == listEnemyUsed.end()) {
        return;  // already back in the pool
    }
    listEnemyUsed.erase(it);
    listEnemyNotUse.push_back(enemy);
    DeactiveEnemy(enemy);
}

// Resets the scale, undoing any growth, and takes the enemy back from the parent it had in the
// match. The lists are left to the caller.
void EnemyPool::DeactiveEnemy(EnemyMovement* enemy) {
    enemy->transform().SetLocalScale(Vector3::one);
    enemy->gameObject().SetActive(false);
    enemy->rigid->isKinematic = true;
    enemy->transform().SetParent(&transform(), true);
}

void EnemyPool::KillAllEnemy() {
    for (EnemyMovement* enemy : listEnemyNotUse) {
        DeactiveEnemy(enemy);
    }
    for (EnemyMovement* enemy : listEnemyUsed) {
        DeactiveEnemy(enemy);
        listEnemyNotUse.push_back(enemy);
    }
    // Cleared only after the loop, since erasing entries one by one would invalidate the
    // iteration.
    listEnemyUsed.clear();
}

}  // namespace bumpfall
