#include "platform/navigation/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace bumpfall {

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        hit = NavMeshHit{sourcePosition, {}, 0.0f, true};
        return true;
    }
    return NavigationSystem::Of(*engine).world().Raycast(sourcePosition, targetPosition, hit);
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int) {
    Engine* engine = Engine::CurrentOrNull();
    hit = NavMeshHit{};
    return engine != nullptr &&
           NavigationSystem::Of(*engine).world().SamplePosition(sourcePosition, maxDistance, hit);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int,
                            NavMeshPath& path) {
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        path.status = NavMeshPathStatus::PathInvalid;
        path.ClearCorners();
        return false;
    }
    return NavigationSystem::Of(*engine).world().CalculatePath(sourcePosition, targetPosition, path);
}

}  // namespace bumpfall
