/*
 * Two-component vector arithmetic in which values are returned as new vectors and only the
 * compound assignments change their operand. Lengths, distances and equality are all derived from
 * the plain component operators. Conversions to and from Vector3 are explicit, because going down
 * loses z and coming back fills it with 0.
 */
#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace bumpfall {

// A point or direction in a plane: screen pixels, UI units or the ground plane, as the caller says.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z, as an implicit conversion would in the game's maths.
    constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr explicit operator Vector3() const { return {x, y, 0.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const {
        const float m = magnitude();
        // The threshold keeps tiny vectors from being blown up into directions made of rounding
        // noise. (3, 4) has magnitude 5 and gives (0.6, 0.8); a vector no longer than 1e-5 gives
        // zero, so callers can test for that.
        return m > 1e-5f ? *this / m : zero;
    }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // The sum is complete before it is assigned, so an operand may be the vector itself.
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Equal within 1e-5 units.
    constexpr bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        // Clamping t stops the result from running past a or b.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
};

// A free function, since the left operand is a float and cannot be a member's object.
constexpr Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

// Defined after the struct because Vector2 is incomplete inside its own body; inline lets several
// sources include this header without duplicate definitions.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace bumpfall
