/*
 * Exercises the camera's conversions between world and screen, its lens shift and the choice of
 * the main camera. The fixture puts one camera on a 540 by 960 screen, looking down at the world
 * origin from a distance the tests can compute by hand. The projection tests send points to the
 * screen and bring them back as rays or world points. The last test adds a second camera and
 * switches the two off in turn.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace bumpfall {
namespace {

class CameraTest : public testing::Test {
protected:
    // The values fix the expected numbers: the origin lands on the screen's middle, 540 / 2 = 270
    // and 960 / 2 = 480, at a distance of sqrt(4 * 4 + 4 * 4) = sqrt(32).
    void SetUp() override {
        Screen::SetSize(540, 960);
        cameraObject->transform().SetPosition({0, 4, -4});
        cameraObject->transform().LookAt(Vector3(0, 0, 0));
        camera->fieldOfView = 40;
    }

    // Members are built in the order they are declared, so the engine exists before the object and
    // its camera are created, and it is destroyed after the other members.
    Engine engine;
    GameObject* cameraObject = GameObject::Create("camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
};

TEST_F(CameraTest, PointsProjectWithTheOriginAtTheBottomLeft) {
    Vector3 centre = camera->WorldToScreenPoint(Vector3(0, 0, 0));
    EXPECT_NEAR(centre.x, 270, 1e-2f);
    EXPECT_NEAR(centre.y, 480, 1e-2f);
    EXPECT_NEAR(centre.z, std::sqrt(32.0f), 1e-3f);
    // +X is to the right on screen; a point above the target is higher up the screen.
    EXPECT_GT(camera->WorldToScreenPoint(Vector3(1, 0, 0)).x, 270);
    EXPECT_GT(camera->WorldToScreenPoint(Vector3(0, 1, 0)).y, 480);
    // Behind the camera the distance is negative.
    EXPECT_LT(camera->WorldToScreenPoint(Vector3(0, 5, -6)).z, 0);
}

TEST_F(CameraTest, ScreenRaysRunBackThroughTheProjectedPoint) {
    const Vector3 points[] = {{0, 0, 0}, {2, 0.5f, 3}, {-3, 0, 1}, {0.5f, 2, -1}};
    for (const Vector3& p : points) {
        Vector3 screen = camera->WorldToScreenPoint(p);
        Ray ray = camera->ScreenPointToRay(Vector2(screen.x, screen.y));
        Vector3 toPoint = p - ray.origin;
        // The dot product gives the distance along the ray to the spot nearest to p, so the gap
        // between the two shows how far the ray misses p. A positive value also shows that the ray
        // runs forwards.
        float along = Vector3::Dot(toPoint, ray.direction);
        Vector3 closest = ray.GetPoint(along);
        EXPECT_LT(Vector3::Distance(closest, p), 1e-3f);
        EXPECT_GT(along, 0);
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_LT(Vector3::Distance(back, p), 1e-3f);
    }
}

TEST_F(CameraTest, AShiftedLensMovesThePictureAndKeepsDistancesAndRays) {
    const Vector3 points[] = {{0, 0, 0}, {2, 0.5f, 3}, {-3, 0, 1}};
    Vector3 unshifted[3];
    for (int i = 0; i < 3; ++i) {
        unshifted[i] = camera->WorldToScreenPoint(points[i]);
    }
    // Set only after the plain projections are stored. The picture should move by 0.2 * 270 = 54
    // pixels across and 0.42 * 480 = 201.6 pixels up, with the distance z unchanged.
    camera->lensShift = {0.2f, 0.42f};  // shares of the half width and half height
    for (int i = 0; i < 3; ++i) {
        const Vector3 screen = camera->WorldToScreenPoint(points[i]);
        EXPECT_NEAR(screen.x, unshifted[i].x + 0.2f * 270, 1e-2f);
        EXPECT_NEAR(screen.y, unshifted[i].y + 0.42f * 480, 1e-2f);
        EXPECT_NEAR(screen.z, unshifted[i].z, 1e-4f);
        // A tap on the shifted picture still finds the point drawn there.
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_LT(Vector3::Distance(back, points[i]), 1e-3f);
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    GameObject* other = GameObject::Create("other");
    auto* second = other->AddComponent<Camera>();
    // With no tagged camera the greater depth wins, so this one beats the fixture's camera until
    // that camera gets the tag.
    second->depth = 5;
    EXPECT_EQ(Camera::main(), second);
    cameraObject->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), camera);
    cameraObject->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace bumpfall
