/*
 * Builds, combines and applies 4x4 transforms by copying into GLM types, working there and copying
 * the result back. Both sides store columns in the same order, so no step transposes by accident.
 * Nothing is cached: each call converts its operands again.
 */
#include "platform/math/Matrix4x4.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/math/GlmConversions.h"

namespace bumpfall {

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    return FromGlm(glm::translate(glm::mat4(1.0f), ToGlm(t)));
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return FromGlm(glm::mat4_cast(ToGlm(q)));
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    return FromGlm(glm::scale(glm::mat4(1.0f), ToGlm(s)));
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    // The product T * R * S written out: R's columns scaled, T's column beside them.
    glm::mat4 r = glm::mat4_cast(ToGlm(q));
    // Scaling columns puts the scale on the right of the product, so it acts first, along the
    // object's own axes. With s.x = 2 the image of +X doubles in length wherever the rotation
    // points it.
    r[0] *= s.x;
    r[1] *= s.y;
    r[2] *= s.z;
    r[3] = glm::vec4(ToGlm(t), 1.0f);
    return FromGlm(r);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    return FromGlm(glm::perspectiveRH_NO(glm::radians(fovYDegrees), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    return FromGlm(ToGlm(*this) * ToGlm(b));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const glm::vec4 v = ToGlm(*this) * glm::vec4(ToGlm(p), 1.0f);
    const glm::vec3 xyz(v);
    // A w of zero has no finite point, so the undivided xyz is returned instead of infinities.
    return FromGlm(v.w != 0.0f ? xyz / v.w : xyz);
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return FromGlm(glm::vec3(ToGlm(*this) * glm::vec4(ToGlm(p), 1.0f)));
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // Cutting down to the upper 3x3 drops the translation column; scale still applies, so lengths
    // can change.
    return FromGlm(glm::mat3(ToGlm(*this)) * ToGlm(v));
}

Matrix4x4 Matrix4x4::transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 a = ToGlm(*this);
    // Only an exact zero is caught, such as from a scale of 0 on one axis; nearly singular
    // matrices are still inverted.
    if (glm::determinant(a) == 0.0f) {
        return FromGlm(glm::mat4(0.0f));
    }
    return FromGlm(glm::inverse(a));
}

}  // namespace bumpfall
