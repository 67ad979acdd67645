#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class EnemyMovement;
class GameManager;
class GameObject;
class SceneController;
class Transform;
class UIManager;

// Makes every enemy of the scene once and hands them out and takes them back. Every enemy is in
// exactly one of the two lists.
class EnemyPool : public Component {
public:
    // Builds one enemy fighter under `parent`; the scene's enemy template.
    using EnemyTemplate = std::function<GameObject&(Transform& parent)>;

    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<EnemyMovement*> listEnemyNotUse;
    std::vector<EnemyMovement*> listEnemyUsed;  // the enemies in play

    void SetTemplate(EnemyTemplate enemyTemplate) { this->enemyTemplate = std::move(enemyTemplate); }

    void Awake() override;

    // The first unused enemy, released, shown and at the end of the used list; null when the pool
    // is empty.
    EnemyMovement* GetEnemy();
    void KillEnemy(EnemyMovement* enemy);
    void DeactiveEnemy(EnemyMovement* enemy);
    void KillAllEnemy();

private:
    EnemyTemplate enemyTemplate;
};

}  // namespace bumpfall
