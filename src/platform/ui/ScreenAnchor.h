#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class Camera;
class RectTransform;

// Keeps its object at the world point that a camera sees under the middle of an interface element,
// so that world-space effects can fly to or from a widget.
class ScreenAnchor : public Component {
public:
    Camera* cam = nullptr;
    RectTransform* element = nullptr;
    float distance = 4;  // world units in front of the camera

    void LateUpdate() override;

    // The world point `distance` in front of `camera` under the middle of `element`.
    static Vector3 WorldPointUnder(const Camera& camera, const RectTransform& element, float distance);
};

}  // namespace bumpfall
