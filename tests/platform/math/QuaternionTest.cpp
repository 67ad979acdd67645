/*
 * Checks rotations, transforms and scalar helpers mostly by applying them to known vectors and
 * comparing the outcome. Euler turns run as a parameterized suite, while the other tests walk
 * through several operations in a row. Comparisons allow a small tolerance per component, except
 * where a quaternion equality or an exact rounding is tested.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace bumpfall {
namespace {

// The default tolerance suits vectors of about unit length. Euler angles in degrees are larger and
// pass through inverse trigonometry, so their caller gives a looser one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The cases are brace-initialized by position, so the order of these fields matters.
struct TurnCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class EulerTurn : public ::testing::TestWithParam<TurnCase> {};

// Y up, +Z forward, +X right; Euler angles apply Z, then X, then Y.
TEST_P(EulerTurn, RotatesLikeTheEngineConvention) {
    const TurnCase c = GetParam();
    ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

// The combined turns tell the orders apart. For {0, 90, 90} Z takes right to up and Y leaves it
// there; Y first would give back. For {90, 90, 0} X takes up to forward and Y takes that to right;
// the other order would end at forward.
INSTANTIATE_TEST_SUITE_P(Cases, EulerTurn,
                         ::testing::Values(TurnCase{{0, 90, 0}, Vector3::forward, Vector3::right},
                                           TurnCase{{90, 0, 0}, Vector3::forward, Vector3::down},
                                           TurnCase{{0, 0, 90}, Vector3::right, Vector3::up},
                                           TurnCase{{0, 90, 90}, Vector3::right, Vector3::up},  // Z before Y
                                           TurnCase{{90, 90, 0}, Vector3::up, Vector3::right},  // X before Y
                                           TurnCase{{0, 180, 0}, Vector3::forward, Vector3::back}));

TEST(Quaternion, EulerAnglesRoundTrip) {
    for (const Vector3 e :
         {Vector3{10, 20, 30}, Vector3{350, 185, 5}, Vector3{0, 270, 0}, Vector3{45, 0, 300}}) {
        const Quaternion q = Quaternion::Euler(e);
        // Compares the rotations, while the next line compares the angles themselves. That works
        // because each input is already in [0, 360) and its pitch stays clear of 90 degrees up or
        // down.
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
        ExpectNear(q.eulerAngles(), e, 1e-2f);
    }
    // Straight down is a gimbal lock: any angles that give the same rotation will do.
    const Quaternion down = Quaternion::Euler(90, 30, 40);
    EXPECT_TRUE(Quaternion::Euler(down.eulerAngles()) == down);
}

TEST(Quaternion, LookRotationSlerpAndAngles) {
    // Normalized because a rotated unit vector is compared with it.
    const Vector3 dir = Vector3{1, 0.5f, -2}.normalized();
    const Quaternion look = Quaternion::LookRotation(dir);
    ExpectNear(look * Vector3::forward, dir);
    // The turned up vector is perpendicular to dir, so its y can be at most sqrt(1 - dir.y *
    // dir.y). Here dir.y is about 0.218, which gives about 0.976; any roll would lower it.
    EXPECT_NEAR((look * Vector3::up).y, std::sqrt(1.0f - dir.y * dir.y),
                1e-4f);  // up stays as upright as it can
    // A zero vector has no direction to look in, and the answer is no rotation.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);

    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // The factor is clamped to 1: a factor of 2 stops at 90 degrees and does not carry on to 180.
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    // The third argument is the largest step in degrees, here a third of the way.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Inverse(b) * b == Quaternion::identity);
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::FromToRotation(Vector3::up, Vector3::forward) * Vector3::up, Vector3::forward);
    // Opposite vectors have a zero cross product, so the turn needs some other perpendicular axis.
    ExpectNear(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down);
}

TEST(Matrix4x4, TrsInverseAndProjection) {
    // The scale differs per axis, so an inverse that merely transposed the rotation or used one
    // common factor would fail.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    const Matrix4x4 id = m * m.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(id.m[i], Matrix4x4::identity.m[i], 1e-5f);
    }
    ExpectNear(m.MultiplyPoint3x4(Vector3::zero), {1, 2, 3});
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});

    // A point on the near plane straight ahead maps to depth -1, one on the far plane to +1.
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.5f, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
    // The 60 degrees are the vertical field of view: one unit ahead, the top edge is at tan(30) =
    // 0.577, which lands on y = 1. The aspect of 1.5 must not enter into it.
    EXPECT_NEAR(p.MultiplyPoint({0, std::tan(30 * Mathf::Deg2Rad), -1}).y, 1.0f, 1e-4f);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
    float x = 0.0f, velocity = 0.0f, highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The velocity is passed by reference and carried from call to call, so it has to live
        // outside the loop. The 300 steps of 0.02 cover 6 seconds, twenty times the smoothing
        // time.
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_LE(highest, 10.0f);
}

TEST(Mathf, AnglesAndSteps) {
    // The signed short way round: from 350 to 10 it passes through 0, giving 20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A step longer than the remaining distance stops at the target, so 9 goes to 10 and not to
    // 12.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // This half goes down to the even 2, not up to 3.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    // Equal ends leave no range to divide by, and the answer is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
}

}  // namespace
}  // namespace bumpfall
