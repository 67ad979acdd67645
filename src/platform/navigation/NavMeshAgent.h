#pragma once

#include "platform/core/Component.h"
#include "platform/navigation/NavMeshPath.h"

namespace bumpfall {

// Plans paths over the navigation mesh for its object; it never moves the object. Its position on
// the mesh is simulated: taken from the transform when the agent is enabled, then whatever is written
// to nextPosition.
class NavMeshAgent : public Component {
public:
    Vector3 nextPosition;        // the simulated position, world space
    bool updatePosition = true;  // kept for the familiar interface; the agent moves nothing either way
    bool isStopped = false;

    void OnEnable() override;

    // Enabled and standing on the mesh.
    bool isOnNavMesh() const;
    // Path from the simulated position; false (status PathInvalid) while disabled or off the mesh.
    bool CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const;
    // Forgets the agent's own destination; paths given to CalculatePath are the caller's.
    void ResetPath() { isStopped = false; }
};

}  // namespace bumpfall
