/*
 * Forwards static navigation queries to the mesh world of the current engine, and answers them
 * itself when there is no engine or no navigation system in it. Even then each query fills its
 * output, so a caller that reuses a hit or a path does not read values from an earlier call.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavigationSystem.h"

namespace bumpfall {
namespace {

// Queries never create the navigation: they may run while the engine walks its systems.
NavMeshWorld* World() {
    Engine* engine = Engine::CurrentOrNull();
    NavigationSystem* system = engine != nullptr ? engine->GetSystem<NavigationSystem>() : nullptr;
    return system != nullptr ? &system->world() : nullptr;
}

}  // namespace

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit, int) {
    if (NavMeshWorld* world = World()) {
        return world->Raycast(sourcePosition, targetPosition, hit);
    }
    // Blocked at the source itself: zero distance and no edge normal.
    hit = NavMeshHit{sourcePosition, {}, 0.0f, true};
    return true;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int) {
    // Reset here because the world's own query is skipped when there is no world.
    hit = NavMeshHit{};
    NavMeshWorld* world = World();
    return world != nullptr && world->SamplePosition(sourcePosition, maxDistance, hit);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int,
                            NavMeshPath& path) {
    if (NavMeshWorld* world = World()) {
        return world->CalculatePath(sourcePosition, targetPosition, path);
    }
    path.status = NavMeshPathStatus::PathInvalid;
    path.ClearCorners();
    return false;
}

}  // namespace bumpfall
