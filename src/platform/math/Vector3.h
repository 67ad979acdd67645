/*
 * The basic 3D vector the other maths types here build on. Simple component arithmetic is inline
 * and mostly constexpr, while operations that need GLM or the scalar helpers are only declared,
 * which keeps those headers out of every includer. Operations return new vectors; the compound
 * assignments, Normalize and the writable index change the vector itself, and SmoothDamp also
 * updates the velocity passed to it.
 */
#pragma once

#include <cmath>

namespace bumpfall {

// A point or direction in world units. Y is up, +Z forward, +X right (left-handed).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    constexpr Vector3() = default;
    // z may be left out, which places the point in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Enough for comparing lengths without a root, provided the limit is squared too: a length of
    // 5 is tested against 25.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector of the same direction; zero for vectors too short to have one.
    Vector3 normalized() const;
    // A vector too short to have a direction becomes zero, not a unit vector, so the length
    // afterwards is either about 1 or 0.
    void Normalize() { *this = normalized(); }

    // There is no range check: 0 is x, 1 is y, and any other index gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The divisor is not checked; zero yields infinities or NaN, so callers rule it out first, as
    // MoveTowards does.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Equal within 1e-5 world units, so that round trips through matrices compare equal.
    constexpr bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Order matters, since swapping the operands flips the sign. Cross(up, forward) is right,
        // which is how Quaternion::LookRotation obtains its X axis.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        // A t outside [0, 1] extrapolates: 1.5 lands half the span beyond b.
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // The normal must have unit length, because the formula does not divide by its length.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Unsigned angle in degrees, in [0, 180].
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees from `from` to `to`, signed by the turn about `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Taken component by component, so the result may be neither input: (1, 5, 0) and (2, 3, 0)
    // give (1, 3, 0).
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    // The caller keeps currentVelocity between calls, one for each value being smoothed; sharing
    // it would mix their motions.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

// These need the complete type, so they are defined below the struct; being constexpr, they are
// usable in other constant expressions.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace bumpfall
