/*
 * Moves an object each frame to the world point beneath an interface element, by way of the
 * element's screen position.
 */
#include "platform/ui/ScreenAnchor.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void ScreenAnchor::LateUpdate() {
    if (cam != nullptr && element != nullptr) {
        transform().SetPosition(WorldPointUnder(*cam, *element, distance));
    }
}

Vector3 ScreenAnchor::WorldPointUnder(const Camera& camera, const RectTransform& element, float distance) {
    Vector3 corners[4];
    element.GetWorldCorners(corners);
    // Opposite corners average to the centre; z then carries the depth for the camera.
    const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    return camera.ScreenToWorldPoint(Vector3(middle.x, middle.y, distance));
}

}  // namespace bumpfall
