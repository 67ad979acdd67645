#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/GlmConversions.h"
#include "platform/math/Mathf.h"

namespace bumpfall {

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return FromGlm(glm::angleAxis(glm::radians(yDegrees), ToGlm(Vector3::up)) *
                   glm::angleAxis(glm::radians(xDegrees), ToGlm(Vector3::right)) *
                   glm::angleAxis(glm::radians(zDegrees), ToGlm(Vector3::forward)));
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity;
    }
    return FromGlm(glm::angleAxis(glm::radians(degrees), ToGlm(n)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 zAxis = forward.normalized();
    if (zAxis.sqrMagnitude() == 0.0f) {
        return identity;
    }
    const Vector3 xAxis = Vector3::Cross(upwards, zAxis).normalized();
    if (xAxis.sqrMagnitude() == 0.0f) {
        // Looking straight along `upwards`: any perpendicular will do; keep it stable.
        return FromToRotation(Vector3::forward, zAxis);
    }
    const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    // The basis as the columns of a rotation matrix: the images of +X, +Y and +Z.
    return Normalize(FromGlm(glm::quat_cast(glm::mat3(ToGlm(xAxis), ToGlm(yAxis), ToGlm(zAxis)))));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) {
        return identity;
    }
    if (d <= -1.0f + 1e-6f) {
        // Half a turn about an axis square to `from`: the one square to +X as well, or to +Y when
        // `from` lies along X.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up, a);
        }
        return AngleAxis(180.0f, axis);
    }
    return Normalize(FromGlm(glm::quat(1.0f + d, glm::cross(ToGlm(a), ToGlm(b)))));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    if (Dot(q, q) == 0.0f) {
        return identity;
    }
    return FromGlm(glm::inverse(ToGlm(q)));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // GLM takes the short way round and falls back to a straight mix for nearly equal rotations.
    return Normalize(FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;  // the short way round
    return Normalize(FromGlm(ToGlm(a) * (1.0f - t) + ToGlm(b) * (t * sign)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    if (std::sqrt(Dot(q, q)) < 1e-12f) {
        return identity;
    }
    return FromGlm(glm::normalize(ToGlm(q)));
}

Vector3 Quaternion::eulerAngles() const {
    // Read from the rotation matrix R = Ry * Rx * Rz; r[column][row].
    const glm::mat3 r = glm::mat3_cast(ToGlm(*this));
    const float sinX = Mathf::Clamp(-r[2][1], -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(r[2][0], r[2][2]);
        ez = std::atan2(r[0][1], r[1][1]);
    } else {  // gimbal lock: fold the roll into the yaw
        ey = std::atan2(-r[0][2], r[0][0]);
    }
    auto wrap = [](float radians) {
        const float d = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
    return FromGlm(ToGlm(*this) * ToGlm(b));
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    return FromGlm(ToGlm(*this) * ToGlm(v));
}

bool Quaternion::operator==(const Quaternion& o) const {
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

}  // namespace bumpfall
