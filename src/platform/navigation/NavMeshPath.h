#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace bumpfall {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the polygon of the destination
    PathPartial,   // ends at the reachable point nearest to the destination
    PathInvalid,   // no path: no mesh, or start or destination far from it
};

// A path reused from frame to frame: corners keep their capacity, so recalculating allocates nothing.
struct NavMeshPath {
    static constexpr int kMaxCorners = 64;

    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;  // start, turning points, end

    NavMeshPath() { corners.reserve(kMaxCorners); }
    void ClearCorners() { corners.clear(); }
};

}  // namespace bumpfall
