#pragma once

#include "platform/core/Component.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace bumpfall {

// Builds the scene's navigation mesh from the solid colliders of its object and descendants that are
// active and on a layer of layerMask (triggers and simulated bodies are left out).
class NavMeshSurface : public Component {
public:
    int layerMask = ~0;

    // Builds from the current geometry at once.
    void BuildNavMesh();
    // Rebuilds from the current geometry on a worker; the new mesh lands a fixed number of frames
    // later (see NavMeshWorld), so seeded runs stay reproducible and no frame waits for Recast.
    void UpdateNavMesh();

private:
    void CollectGeometry();
    void CollectFrom(const GameObject& object);

    NavMeshGeometry geometry;  // reused between builds
};

}  // namespace bumpfall
