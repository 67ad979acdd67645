#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace bumpfall {

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vector3::up) * AngleAxis(xDegrees, Vector3::right) *
           AngleAxis(zDegrees, Vector3::forward);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity;
    }
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

// Rotation of an orthonormal basis given as the images of +X, +Y and +Z.
Quaternion FromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    const float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    const float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    const float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 zAxis = forward.normalized();
    if (zAxis.sqrMagnitude() == 0.0f) {
        return identity;
    }
    Vector3 xAxis = Vector3::Cross(upwards, zAxis).normalized();
    if (xAxis.sqrMagnitude() == 0.0f) {
        // Looking straight along `upwards`: any perpendicular will do; keep it stable.
        return FromToRotation(Vector3::forward, zAxis);
    }
    const Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return FromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) {
        return identity;
    }
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up, a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n == 0.0f) {
        return identity;
    }
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {  // take the short way round
        to = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (cosTheta < 1.0f - 1e-5f) {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize(
        {a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float n = std::sqrt(Dot(q, q));
    if (n < 1e-12f) {
        return identity;
    }
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vector3 Quaternion::eulerAngles() const {
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    const float m10 = 2.0f * (x * y + w * z);
    const float m12 = 2.0f * (y * z - w * x);
    const float m02 = 2.0f * (x * z + w * y);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    const float m20 = 2.0f * (x * z - w * y);
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    const float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {  // gimbal lock: fold the roll into the yaw
        ey = std::atan2(-m20, m00);
    }
    auto wrap = [](float radians) {
        const float d = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

}  // namespace bumpfall
