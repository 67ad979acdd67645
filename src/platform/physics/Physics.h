#pragma once

#include <limits>

#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace bumpfall {

// Queries and settings of the running engine's physics world. Without a world, rays hit nothing.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // Closest collider along the ray within maxDistance on the layers of layerMask. A ray that starts
    // inside a collider does not hit it; triggers are hit unless queriesHitTriggers is off.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace bumpfall
