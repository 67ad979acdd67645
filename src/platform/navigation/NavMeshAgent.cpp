#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/navigation/NavigationSystem.h"

namespace bumpfall {

void NavMeshAgent::OnEnable() {
    nextPosition = transform().position();
}

bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && NavigationSystem::Of(gameObject().engine()).world().IsOnMesh(nextPosition);
}

bool NavMeshAgent::CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const {
    if (!isActiveAndEnabled()) {
        path.status = NavMeshPathStatus::PathInvalid;
        path.ClearCorners();
        return false;
    }
    return NavigationSystem::Of(gameObject().engine())
        .world()
        .CalculatePath(nextPosition, targetPosition, path);
}

}  // namespace bumpfall
