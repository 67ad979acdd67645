#pragma once

#include "platform/math/Vector3.h"

namespace bumpfall {

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;         // of the edge that stopped a ray cast
    float distance = 0.0f;  // world units from the query point
    bool hit = false;
};

}  // namespace bumpfall
