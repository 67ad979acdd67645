/*
 * The longer vector operations, some handed to GLM and others worked out on the engine's own type.
 * Inputs that would divide by zero, such as zero-length vectors, are caught first and given a
 * plain result. Angles leave here in degrees.
 */
#include "platform/math/Vector3.h"

#include <glm/geometric.hpp>

#include "platform/math/GlmConversions.h"
#include "platform/math/Mathf.h"

namespace bumpfall {

Vector3 Vector3::normalized() const {
    return magnitude() > 1e-5f ? FromGlm(glm::normalize(ToGlm(*this))) : zero;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return FromGlm(glm::mix(ToGlm(a), ToGlm(b), Mathf::Clamp01(t)));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float distance = delta.magnitude();
    // Returning the target itself makes arrival exact: steps of 3 from 0 towards 10 give 3, 6, 9,
    // 10. The zero test matters when maxDistanceDelta is negative, where the first test fails and
    // the division below would be 0 / 0.
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = v.sqrMagnitude();
    // Comparing squares spares the root for vectors already short enough. (6, 8, 0) with a limit
    // of 5 has 100 > 25 and becomes (3, 4, 0).
    if (sqr > maxLength * maxLength) {
        return v / std::sqrt(sqr) * maxLength;
    }
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon) {
        return zero;
    }
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (0, 2, 0) is 8
    // / 4 = 2 times it, or (0, 4, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return FromGlm(glm::reflect(ToGlm(direction), ToGlm(normal)));
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN;
    // hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    // From forward to right about up the cross product is +Y, giving +90; the reverse gives -90. A
    // cross product square to the axis counts as positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return FromGlm(glm::min(ToGlm(a), ToGlm(b)));
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return FromGlm(glm::max(ToGlm(a), ToGlm(b)));
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Each axis is damped by itself, so maxSpeed is applied per axis and not to the length of the
    // whole vector.
    return {Mathf::SmoothDamp(current.x, target.x, currentVelocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, currentVelocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, currentVelocity.z, smoothTime, maxSpeed, deltaTime)};
}

}  // namespace bumpfall
