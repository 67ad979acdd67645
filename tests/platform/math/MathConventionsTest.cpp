/*
 * Runs a table of named cases, each pairing a computed vector with the value that the convention
 * demands, through one comparison loop. Rotations, matrix entries, Euler angles and projected
 * points are all reduced to a Vector3, so one check serves them all. The inputs are chosen so that
 * a swapped order or a flipped axis gives a visibly different vector.
 */
#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace bumpfall {
namespace {

// Conventions that a change of implementation could flip without any round trip noticing: the
// handedness of looks and turns, the order of products, the matrix storage and the clip-space depth
// range the renderer draws with (GL's, -1 at the near plane).
TEST(MathConventions, HoldForEachOperation) {
    const Vector3 t{1, 2, 3};
    // A quarter turn that takes forward to right and right to back. In the product case the yaw
    // goes first, giving right, which the pitch leaves alone; the opposite order would give down.
    // In the scale case (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then moves by t; turning
    // before scaling would leave -1.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion tilt = Quaternion::Euler(10, 20, 30);
    // With unit scale and three different components in t, a mix-up of rows and columns would show
    // in the translation cases.
    const Matrix4x4 placed = Matrix4x4::TRS(t, tilt, Vector3::one);
    const struct {
        // Names the case in a failure message, since all cases share the same three checks.
        const char* what;
        Vector3 actual;
        Vector3 expected;
    } cases[] = {
        {"looking right, +X points back", Quaternion::LookRotation(Vector3::right) * Vector3::right,
         Vector3::back},
        {"looking up, +Y points back", Quaternion::LookRotation(Vector3::up) * Vector3::up, Vector3::back},
        {"looking down, +Y points forward", Quaternion::LookRotation(Vector3::down) * Vector3::up,
         Vector3::forward},
        {"looking back with down as up, +X stays",
         Quaternion::LookRotation(Vector3::back, Vector3::down) * Vector3::right, Vector3::right},
        {"a matrix turns as its quaternion does", Matrix4x4::Rotate(tilt).MultiplyVector({1, 2, 3}),
         tilt * Vector3{1, 2, 3}},
        {"(a * b) turns by b first", (Quaternion::Euler(90, 0, 0) * yaw) * Vector3::forward, Vector3::right},
        {"translation in column 3", {placed(0, 3), placed(1, 3), placed(2, 3)}, t},
        {"stored column by column", {placed.m[12], placed.m[13], placed.m[14]}, t},
        {"TRS scales, then turns, then moves",
         Matrix4x4::TRS(t, yaw, {2, 1, 1}).MultiplyPoint3x4(Vector3::right), t + Vector3{0, 0, -2}},
        {"(A * B) applies B first",
         (Matrix4x4::Translate(t) * Matrix4x4::Rotate(yaw)).MultiplyPoint(Vector3::forward),
         t + Vector3::right},
        {"pitch read back", Quaternion::Euler(30, 0, 0).eulerAngles(), {30, 0, 0}},
        {"negative roll read back in [0, 360)", Quaternion::Euler(0, 0, -30).eulerAngles(), {0, 0, 330}},
        {"gimbal lock folds the roll into the yaw",
         Quaternion::Euler(90, 30, 40).eulerAngles(),
         {90, 350, 0}},
        {"perspective: the near plane's top right corner",
         Matrix4x4::Perspective(90, 1, 1, 10).MultiplyPoint({1, 1, -1}),
         {1, 1, -1}},
        {"perspective: the far plane at depth 1",
         Matrix4x4::Perspective(90, 2, 1, 10).MultiplyPoint({0, 0, -10}),
         {0, 0, 1}},
        {"ortho: near at depth -1",
         Matrix4x4::Ortho(-2, 2, -1, 1, 1, 10).MultiplyPoint({2, 1, -1}),
         {1, 1, -1}},
        {"ortho: far at depth 1",
         Matrix4x4::Ortho(-2, 2, -1, 1, 1, 10).MultiplyPoint({-2, -1, -10}),
         {-1, -1, 1}},
    };
    // The checks don't stop the loop, so one run shows all the broken conventions. In the gimbal
    // lock case yaw and roll turn about the same axis: 30 - 40 = -10, read back as 350.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.actual.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(c.actual.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(c.actual.z, c.expected.z, 1e-3f);
    }
}

}  // namespace
}  // namespace bumpfall
