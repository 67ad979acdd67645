/*
 * Binds a pooled name tag to one enemy, activates the tag's object, and caches the enemy's
 * movement component for later lookups through Enemy().
 */
#include "match/EnemyName.h"

#include "match/EnemyMovement.h"
#include "platform/core/GameObject.h"

namespace bumpfall {

void EnemyName::UpdateNameAndEnemyTarget(GameObject* hud, GameObject* target, CameraController* camera) {
    goUIGamePlay = hud;
    cameraController = camera;
    gameObject().SetActive(true);
    enemyTarget = target;
    enemyMovement = target != nullptr ? target->GetComponentInParent<EnemyMovement>(true) : nullptr;
}

}  // namespace bumpfall
