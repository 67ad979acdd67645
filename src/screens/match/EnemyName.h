#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;
class CameraController;
class EnemyMovement;
class GameObject;
class Image;
class ListName;
class Text;

// One enemy's floating tag: a name that fits a random country's flag, and the enemy's skill meter.
// Placed over the enemy after all other per-frame updates.
class EnemyName : public Component {
public:
    CameraController* cameraController = nullptr;
    GameObject* enemyTarget = nullptr;  // the point followed
    ListName* listNameScr = nullptr;
    GameObject* goContainer = nullptr;  // the visible content
    Text* txtName = nullptr;
    Image* imgFlag = nullptr;
    Image* imgPowerFill = nullptr;  // fill amount: how close the skill is to ready

    // Follows `target` (a child of an enemy) and takes a random flag and a name of its country.
    void UpdateNameAndEnemyTarget(GameObject* goUIGamePlay, GameObject* target, CameraController* camera);

    EnemyMovement* Enemy() const { return enemyMovement; }

    void LateUpdate() override;

private:
    bool InPicture(const Camera& camera) const;
    GameObject* goUIGamePlay = nullptr;  // the tag shows only while the HUD is active
    EnemyMovement* enemyMovement = nullptr;
};

}  // namespace bumpfall
