#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

// A 4x4 matrix stored column by column (m[column * 4 + row]), as GL expects it.
// Points are column vectors: (A * B) applies B first.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Matrix4x4 identity;

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }

    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Translation * rotation * scale.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    // GL clip-space projection of a camera looking down -Z of its own space (depth to [-1, 1]).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& b) const;
    // Full projective transform, divided by w.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (ignores the bottom row).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Transform of a direction (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 transpose() const;
    // The inverse; zero when the matrix is singular.
    Matrix4x4 inverse() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

inline const Matrix4x4 Matrix4x4::identity{};

}  // namespace bumpfall
