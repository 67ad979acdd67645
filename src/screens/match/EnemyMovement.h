#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshPath.h"

namespace bumpfall {

class GameManager;
class GameObject;
class Infomation;
class NavMeshAgent;
class Rigidbody;
class SceneController;
class UIManager;

// A computer fighter: it runs forward like the player and steers over the navigation mesh,
// wandering to points of the map or chasing another fighter, and dashes at a target close ahead.
class EnemyMovement : public Component {
public:
    enum class Strategy : std::int32_t { STRATEGY_POINT = 0, STRATEGY_OBJ = 1 };
    enum class EnemyState : std::int32_t { NORMAL = 0, HITTED = 1 };

    Vector3 nextPoint;
    NavMeshAgent* navMeshAgent = nullptr;
    Rigidbody* rigid = nullptr;
    Infomation* information = nullptr;
    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    float lastTimeActiveSkill = 10;  // seconds until the skill may fire
    Strategy strategy = Strategy::STRATEGY_POINT;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    // Starts an enemy that has just been placed.
    void Initial();

    GameObject* LastHitObject() const { return lastHitObject; }
    GameObject* ObjTarget() const { return objTarget; }
    EnemyState State() const { return enemyState; }

private:
    void DeadCheck();
    // The ground lies under both ends of one of its diameters: it is held, not hanging over an edge.
    bool IsAcrossAGap() const;
    void StandUp();
    Routine StrategyRoutine(float period);
    void DrawStrategy();
    void StartStrategyPoint();
    void StartStrategyObj();
    void MovementStep();
    void KnockBackStep();
    void SteerAndDrive();
    void Drive();
    void SkillRule();
    void Bounce(const Collision& collision, bool rememberHitter);
    void CreditKnockOut();
    void DisableAgent();
    bool IsBlocked(const Vector3& to) const;
    int EnemiesInPlay() const;

    Vector3 target;
    RoutineHandle strategyRoutine;
    GameObject* objTarget = nullptr;
    NavMeshPath path;
    float timeChangeDirecton = 5;
    float speedRotate = 5;
    float deleteLashitObject = 2;
    float lastHitPower = 0;
    float hittedTime = 0;
    Vector3 hitDirection;
    EnemyState enemyState = EnemyState::NORMAL;
    GameObject* lastHitObject = nullptr;
    bool activeSkill = false;
    bool blocked = false;
    // A fighter wider than a hole of the ground rests across it with its centre over the dead
    // sheet. While the ground holds it, it is not falling.
    float deadHeight = 0;  // world height at which it was marked dead, or last seen falling to
    float heldUpTime = 0;  // seconds marked dead without dropping
    bool heldUp = false;   // resting across a hole: the dead sheet below it does not count
};

}  // namespace bumpfall
