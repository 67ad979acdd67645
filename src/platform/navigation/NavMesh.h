#pragma once

#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"

namespace bumpfall {

// Queries on the running engine's navigation mesh. Without a mesh nothing is found and every line
// is blocked. Area masks are accepted for the familiar signatures; the mesh has one walkable area.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // True when the line from source towards target leaves the walkable surface; hit tells where.
    static bool Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                        int areaMask);
    // The nearest point of the mesh within maxDistance.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
};

}  // namespace bumpfall
