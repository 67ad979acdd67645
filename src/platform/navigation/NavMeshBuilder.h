#pragma once

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

class dtNavMesh;

namespace bumpfall {

// World-space triangles, wound either way. Faces within the slope limit of level can be walked on;
// everything blocks the space it fills.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// The agent the mesh is built for and the voxel grid it is built on, in world units.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 1.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    // A quarter unit keeps a 30-unit platform at a 120 x 120 grid: a few milliseconds per build.
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Builds single-tile Detour meshes with Recast. Keeps its scratch buffers between builds; one builder
// per thread.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(const NavMeshSettings& settings = {});

    // Null when the geometry is empty, malformed, or holds nothing walkable.
    NavMeshPtr Build(const NavMeshGeometry& geometry);

    const NavMeshSettings& Settings() const { return settings; }

private:
    NavMeshSettings settings;
    std::vector<float> vertices;
    std::vector<unsigned char> areas;
};

}  // namespace bumpfall
