#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class CameraShake;
class EffectGetCoinUI;
class EnemyPool;
struct Material;
class GameObject;
class KnockOutCallout;
class SceneController;
class TargetPoint;
class UIManager;

// The match's shared objects: the enemy pool, the spawn points, the effect groups and the floor
// materials. It places the enemies of a match.
class GameManager : public Component {
public:
    SceneController* sceneController = nullptr;
    UIManager* uiManager = nullptr;
    EnemyPool* enemyPool = nullptr;
    TargetPoint* targetPoint = nullptr;
    GameObject* enemyParent = nullptr;  // its children are the enemies still in the arena
    GameObject* Player = nullptr;
    int numOfEnemy = 0;  // the enemy count the match started with
    GameObject* hitEffect = nullptr;
    GameObject* speedUpEffect = nullptr;
    GameObject* deadEffect = nullptr;               // its first child holds the one-shot effects
    std::vector<std::shared_ptr<Material>> MatMap;  // floor materials of the arena
    GameObject* goGuideMap = nullptr;
    EffectGetCoinUI* effectGetCoinUI = nullptr;  // the interface coin burst of the rewards
    CameraShake* cameraShake = nullptr;          // the match camera's shake on the player's bumps
    KnockOutCallout* knockOutCallout = nullptr;  // "+1" over the player's cat when it scores

    void GetEnemy(int num);
    void KillAllEnemy();
    void HitEffect(const Vector3& pos);
    void SpeedUp(const Vector3& pos);
    void DeadEffect(const Vector3& pos);
    std::shared_ptr<Material> RandomMapMaterial();

private:
    static void PlayRandomChild(GameObject* group, const Vector3& pos);
};

}  // namespace bumpfall
