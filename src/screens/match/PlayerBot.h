#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshPath.h"

namespace bumpfall {

class GameManager;
class GameObject;
class PlayerMovement;
class SceneController;

// Steers the player's fighter in bot matches the way an enemy steers itself: it wanders to points
// of the map or chases a fighter, following the navigation mesh, and turns the fighter only through
// drag gestures, as a finger would.
class PlayerBot : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine StrategyRoutine();
    void DrawStrategy();
    Vector3 SteerPoint();
    void DragTowards(const Vector3& point);
    // Presses the skill button when it is charged and the chased fighter is close ahead.
    void TrySkill();

    PlayerMovement* movement = nullptr;
    SceneController* sceneController = nullptr;
    GameManager* gameManager = nullptr;
    GameObject* chased = nullptr;  // null while wandering
    Vector3 target;
    NavMeshPath path;
};

}  // namespace bumpfall
