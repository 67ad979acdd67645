#pragma once

#include "platform/math/Vector3.h"

namespace bumpfall {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;  // world units from the ray's origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

}  // namespace bumpfall
