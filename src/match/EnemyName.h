#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class CameraController;
class EnemyMovement;
class GameObject;
class ListName;

// One enemy's floating tag: it follows the enemy's name-tag anchor while the HUD is up.
class EnemyName : public Component {
public:
    CameraController* cameraController = nullptr;
    GameObject* enemyTarget = nullptr;  // the enemy's child at index 2
    ListName* listNameScr = nullptr;

    // Binds the tag to the enemy whose anchor is `target` and shows it.
    void UpdateNameAndEnemyTarget(GameObject* goUIGamePlay, GameObject* target, CameraController* camera);

    EnemyMovement* Enemy() const { return enemyMovement; }

private:
    GameObject* goUIGamePlay = nullptr;
    EnemyMovement* enemyMovement = nullptr;
};

}  // namespace bumpfall
