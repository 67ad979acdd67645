/*
 * Sets up the enemies of a match and plays its shared effects. GetEnemy clears what the last match
 * left, then takes each enemy from the pool, places it, gives it a name tag and starts it. The
 * effect methods reuse children of scene groups instead of creating objects, and do nothing when
 * their group is missing or empty.
 */
#include "match/GameManager.h"

#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyName.h"
#include "match/EnemyNameGenerator.h"
#include "match/EnemyPool.h"
#include "match/ListName.h"
#include "match/SceneController.h"
#include "match/TargetPoint.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace bumpfall {

namespace {

constexpr int kNameTagAnchor = 2;  // child of an enemy fighter

}  // namespace

void GameManager::GetEnemy(int num) {
    targetPoint->EmptyListUsedPoint();
    if (sceneController != nullptr && sceneController->listName != nullptr) {
        sceneController->listName->ClearName();
    }
    EnemyNameGenerator* tags = uiManager != nullptr ? uiManager->enemyNameGenerator : nullptr;
    if (tags != nullptr) {
        // Hidden before any is handed out: after a match of 20 enemies, one of 5 uses tags 0 to 4
        // and the others stay hidden.
        tags->DisActive();
    }
    numOfEnemy = num;
    UIGamePlay* hud = uiManager != nullptr ? uiManager->uiGamePlay : nullptr;
    if (hud != nullptr) {
        // The player counts as alive too, hence one more than the enemies.
        hud->UpdateAlive(num + 1);
    }
    for (int i = 0; i < num; ++i) {
        EnemyMovement* enemy = enemyPool->GetEnemy();
        // An exhausted pool ends the placing early; the enemies placed so far stay in play.
        if (enemy == nullptr) {
            return;
        }
        enemy->transform().SetPosition(targetPoint->GetRandomTarget(true));
        enemy->transform().SetParent(&enemyParent->transform(), true);
        if (EnemyName* tag = tags != nullptr ? tags->GetEnemyName(i) : nullptr) {
            GameObject& anchor = enemy->transform().GetChild(kNameTagAnchor)->gameObject();
            tag->UpdateNameAndEnemyTarget(hud != nullptr ? &hud->gameObject() : nullptr, &anchor,
                                          sceneController->cameraController);
        }
        // Comes last because it starts an enemy that already has its position and parent.
        enemy->Initial();
    }
}

void GameManager::KillAllEnemy() {
    enemyPool->KillAllEnemy();
}

void GameManager::PlayRandomChild(GameObject* group, const Vector3& pos) {
    if (group == nullptr || group->transform().childCount() == 0) {
        return;
    }
    // The upper bound is exclusive, so the index always names an existing child.
    const int i = Random::Range(0, group->transform().childCount());
    Transform* effect = group->transform().GetChild(i);
    // Here `pos` is set relative to the group, whereas DeadEffect sets a world position.
    effect->SetLocalPosition(pos);
    if (ParticleSystem* particles = effect->gameObject().GetComponent<ParticleSystem>()) {
        particles->Play();
    }
}

void GameManager::HitEffect(const Vector3& pos) {
    PlayRandomChild(hitEffect, pos);
}

void GameManager::SpeedUp(const Vector3& pos) {
    PlayRandomChild(speedUpEffect, pos);
}

void GameManager::DeadEffect(const Vector3& pos) {
    if (deadEffect == nullptr || deadEffect->transform().childCount() == 0) {
        return;
    }
    Transform& set = *deadEffect->transform().GetChild(0);
    // Takes the first inactive effect, so one still showing is not cut short. When all are active,
    // this death gets no effect. An effect can be used again only once it has been deactivated.
    for (int i = 0; i < set.childCount(); ++i) {
        GameObject& effect = set.GetChild(i)->gameObject();
        if (!effect.activeSelf()) {
            effect.transform().SetPosition(pos);
            effect.SetActive(true);
            return;
        }
    }
}

std::shared_ptr<Material> GameManager::RandomMapMaterial() {
    // With no materials the result is null, which the caller has to handle.
    if (MatMap.empty()) {
        return nullptr;
    }
    return MatMap[static_cast<std::size_t>(Random::Range(0, static_cast<int>(MatMap.size())))];
}

}  // namespace bumpfall
