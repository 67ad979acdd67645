#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace bumpfall {
namespace {

std::vector<Camera*>& Enabled() {
    static EngineLocal<std::vector<Camera*>> cameras;
    return cameras.get();
}

// Camera space of the game is left-handed with +Z ahead; GL's looks down -Z.
Matrix4x4 FlipZ() {
    return Matrix4x4::Scale(Vector3(1, 1, -1));
}

}  // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : Enabled()) {
        bool tagged = camera->CompareTag("MainCamera");
        bool bestTagged = best != nullptr && best->CompareTag("MainCamera");
        if (best == nullptr || (tagged && !bestTagged) ||
            (tagged == bestTagged && camera->depth > best->depth)) {
            best = camera;
        }
    }
    return best;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::viewPosition() const {
    return transform().position() + viewOffset;
}

Quaternion Camera::viewRotation() const {
    return viewTurn * transform().rotation();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unscaled camera pose: the object's scale must not squash the view.
    Matrix4x4 pose = Matrix4x4::TRS(viewPosition(), viewRotation(), Vector3::one);
    return FlipZ() * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 projection = Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    // Clip x and y gain the shift times w (= -z in view space), so NDC moves by the shift itself.
    projection(0, 2) -= lensShift.x;
    projection(1, 2) -= lensShift.y;
    return projection;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(position);
    Vector3 ndc = projectionMatrix().MultiplyPoint(local);
    // Behind the camera the projection flips; the distance still says so through a negative z.
    return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -local.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    Vector3 v = WorldToViewportPoint(position);
    return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    Ray ray = ScreenPointToRay(Vector2(screenPoint.x, screenPoint.y));
    // z is measured from the camera (not the near plane) along its forward, not along the ray.
    float along = Vector3::Dot(ray.direction, viewRotation() * Vector3::forward);
    return viewPosition() + ray.direction * (along > 1e-6f ? screenPoint.z / along : screenPoint.z);
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    float nx = screenPoint.x / static_cast<float>(pixelWidth()) * 2 - 1;
    float ny = screenPoint.y / static_cast<float>(pixelHeight()) * 2 - 1;
    Matrix4x4 inverse = (projectionMatrix() * worldToCameraMatrix()).inverse();
    Vector3 nearPoint = inverse.MultiplyPoint(Vector3(nx, ny, -1));
    Vector3 farPoint = inverse.MultiplyPoint(Vector3(nx, ny, 1));
    return Ray(nearPoint, farPoint - nearPoint);
}

}  // namespace bumpfall
