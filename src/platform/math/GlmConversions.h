#pragma once

// Conversions between the engine's maths types and GLM's, for the platform code that hands its
// algorithms to GLM. The layouts match float for float, so each conversion compiles to plain copies.

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstring>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

inline glm::vec3 ToGlm(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline Vector3 FromGlm(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// GLM's constructor takes w first; its storage, like ours, is x, y, z, w.
inline glm::quat ToGlm(const Quaternion& q) {
    return {q.w, q.x, q.y, q.z};
}

inline Quaternion FromGlm(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Both store column by column: glm's m[column][row] is our m(row, column).
inline glm::mat4 ToGlm(const Matrix4x4& m) {
    return glm::make_mat4(m.m);
}

inline Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::memcpy(r.m, glm::value_ptr(g), sizeof r.m);
    return r;
}

}  // namespace bumpfall
