#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

namespace bumpfall {

// A perspective camera looking along its object's forward (+Z). Screen points are in pixels of
// the drawable surface with the origin at the bottom left, as the engine the game was designed
// for counts them; z is the distance in front of the camera in world units.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    // Moves the picture across the screen by this share of its half width and height (x right, y up), as a
    // shifted lens does: the camera's pose, and what lies on its axis, stay; only where it is drawn moves.
    Vector2 lensShift;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500;
    Color backgroundColor{0.55f, 0.75f, 1.0f, 1};  // shown only where no sky is drawn
    int depth = 0;                                 // cameras with a higher depth win when several are enabled
    // World units the view is moved by without moving the object (a shake): what the camera shows and
    // where screen points fall follow it; the transform, and whatever reads it, does not.
    Vector3 viewOffset;
    // A world rotation of the view on top of the object's rotation, without turning the object: the
    // view can frame more than the object's aim, which steering may read, while the aim stays as is.
    Quaternion viewTurn = Quaternion::identity;

    // The enabled camera tagged "MainCamera" (highest depth first), else any enabled camera, else null.
    static Camera* main();
    // Every enabled camera on an active object.
    static const std::vector<Camera*>& allCameras();

    // Where the view is seen from: the object's position moved by viewOffset.
    Vector3 viewPosition() const;
    // Where the view faces: the object's rotation turned by viewTurn.
    Quaternion viewRotation() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to camera space in GL's convention (looking down -Z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    // Viewport coordinates: 0..1 across the screen from the bottom left, z as above.
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bumpfall
