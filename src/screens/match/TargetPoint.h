#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class SceneController;
class Transform;

// Each map's points: where enemies start and wander to, and the player's start points.
class TargetPoint : public Component {
public:
    void SetScene(SceneController* scene, Transform* targets, Transform* playerPoints) {
        sceneController = scene;
        targetHolder = targets;
        playerPointHolder = playerPoints;
    }

    std::vector<std::vector<Transform*>> listTargetTranform;  // enemy points of every map
    std::vector<Transform*> targetPos;                        // enemy points of the current map
    std::vector<int> listUsedPoint;  // indices into targetPos given out as start points this match

    void InitTargetTranform();
    void ResetTargetPos();
    // World position of an enemy point; one not yet given out this match when `mustUnique`.
    Vector3 GetRandomTarget(bool mustUnique);
    void EmptyListUsedPoint();
    Vector3 GetRandomPlayerPoint();

private:
    SceneController* sceneController = nullptr;
    Transform* targetHolder = nullptr;
    Transform* playerPointHolder = nullptr;
};

}  // namespace bumpfall
