/*
 * Hands out positions on the current map for enemies and for the player. InitTargetTranform
 * collects the points of all maps once, ResetTargetPos then selects those of indexMap, and
 * GetRandomTarget draws from that selection, so they must be called in this order.
 */
#include "match/TargetPoint.h"

#include <algorithm>

#include "match/SceneController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace bumpfall {

void TargetPoint::InitTargetTranform() {
    listTargetTranform.clear();
    for (int i = 0; i < targetHolder->childCount(); ++i) {
        // Each direct child is one map's group, and its position among the children is the
        // indexMap it belongs to.
        Transform* group = targetHolder->GetChild(i);
        std::vector<Transform*> points;
        for (int j = 0; j < group->childCount(); ++j) {
            points.push_back(group->GetChild(j));
        }
        listTargetTranform.push_back(std::move(points));
    }
}

void TargetPoint::ResetTargetPos() {
    targetPos.clear();
    // A negative index becomes a huge unsigned number and fails the range test as well. targetPos
    // then stays empty, and GetRandomTarget answers with the zero vector.
    const auto index = static_cast<std::size_t>(sceneController->indexMap);
    if (index < listTargetTranform.size()) {
        targetPos = listTargetTranform[index];
    }
}

Vector3 TargetPoint::GetRandomTarget(bool mustUnique) {
    const int count = static_cast<int>(targetPos.size());
    if (count == 0) {
        return Vector3::zero;
    }
    int i = Random::Range(0, count);
    if (mustUnique) {
        // Every point handed out already: drawing again would never end.
        if (static_cast<int>(listUsedPoint.size()) >= count) {
            Log::Error("TargetPoint: every start point of the map is in use");
            return targetPos[static_cast<std::size_t>(i)]->position();
        }
        // Draws until a free index turns up; the check above guarantees that one is left.
        while (std::find(listUsedPoint.begin(), listUsedPoint.end(), i) != listUsedPoint.end()) {
            i = Random::Range(0, count);
        }
        listUsedPoint.push_back(i);
    }
    return targetPos[static_cast<std::size_t>(i)]->position();
}

void TargetPoint::EmptyListUsedPoint() {
    // ResetTargetPos leaves this list alone, so used points become free again through this call.
    listUsedPoint.clear();
}

Vector3 TargetPoint::GetRandomPlayerPoint() {
    Transform* group = playerPointHolder->GetChild(sceneController->indexMap);
    if (group == nullptr || group->childCount() == 0) {
        return Vector3::zero;
    }
    return group->GetChild(Random::Range(0, group->childCount()))->position();
}

}  // namespace bumpfall
