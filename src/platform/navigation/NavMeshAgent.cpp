/*
 * Answers navigation questions from the simulated position, not from the transform, which is read
 * only in OnEnable. A disabled agent is refused here before any mesh is consulted; an enabled one
 * relies on the shared queries.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"

namespace bumpfall {

void NavMeshAgent::OnEnable() {
    nextPosition = transform().position();
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    Engine* engine = Engine::CurrentOrNull();
    NavigationSystem* system = engine != nullptr ? engine->GetSystem<NavigationSystem>() : nullptr;
    return system != nullptr && system->world().IsOnMesh(nextPosition);
}

bool NavMeshAgent::CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const {
    if (!isActiveAndEnabled()) {
        // The path may still hold corners from an earlier call, so it is emptied as well as marked
        // invalid.
        path.status = NavMeshPathStatus::PathInvalid;
        path.ClearCorners();
        return false;
    }
    return NavMesh::CalculatePath(nextPosition, targetPosition, NavMesh::AllAreas, path);
}

}  // namespace bumpfall
