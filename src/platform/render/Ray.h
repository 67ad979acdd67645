#pragma once

#include "platform/math/Vector3.h"

namespace bumpfall {

// A half-line from origin along a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    Ray() = default;
    Ray(const Vector3& from, const Vector3& towards) : origin(from), direction(towards.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace bumpfall
