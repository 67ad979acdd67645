#pragma once

#include "platform/math/Vector3.h"

namespace bumpfall {

// A rotation. Euler angles are degrees applied about Z, then X, then Y (roll, pitch, yaw).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose +Z looks along `forward` and whose +Y is as close to `upwards` as it can be.
    // Identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    static Quaternion Normalize(const Quaternion& q);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const { return Normalize(*this); }

    // Composition: (a * b) rotates by b first, then by a.
    Quaternion operator*(const Quaternion& b) const;
    Vector3 operator*(const Vector3& v) const;
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // The same rotation (q and -q included), within float precision.
    bool operator==(const Quaternion& o) const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace bumpfall
