#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class Camera;
class GameObject;
class SceneController;
class Transform;

// The match camera: trails the player's fighter from behind and above, and in the lobby's attract
// mode watches one demo enemy after another.
class CameraController : public Component {
public:
    // Where the attract mode draws its watched enemy without a frame: raised by this share of the screen's
    // half height (a shifted lens: the camera still looks at the enemy).
    static constexpr Vector2 kDemoLensShift{0, 0.42f};
    // Below this height the followed fighter has dropped off the platform's top.
    static constexpr float kFallenHeight = -0.2f;
    static constexpr float kFallWatchRise = 3;        // world units the camera rises while it watches a fall
    static constexpr float kFallWatchSmooth = 0.04f;  // share of the way per step
    // From the watched enemy at its first size; a grown one is watched from as many times further off.
    static constexpr Vector3 kDemoOffset{-5, 7, -4};
    // How far a fighter is drawn round its centre at its first size (ears and tail), world units.
    static constexpr float kDemoReach = 0.8f;

    // Screen pixels (y up) the watched enemy is drawn in: centred on it, watched from further off where it
    // would not fit. Empty: kDemoLensShift at kDemoOffset.
    Rect demoFrame;
    SceneController* sceneController = nullptr;
    Camera* mainCamera = nullptr;
    GameObject* goPlayerPreview = nullptr;
    GameObject* enemyParent = nullptr;
    Camera* othorCamera = nullptr;
    GameObject* target = nullptr;   // the player's fighter
    GameObject* camView = nullptr;  // its local position offsets the point looked at

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;

    // Vertical field of view in degrees; also raises the camera with the fighter's size.
    void SetFieldOfView(float size);
    // 0: the match camera; 1: the second camera.
    void SwitchCamera(int cameraActiveId);
    void ChangeDemoTarget();

    const Vector3& Offset() const { return offset; }
    Transform* DemoTarget() const { return trfTargetDemo; }

private:
    Routine DemoTargetRoutine();
    void FollowView();
    void DemoView();
    Vector2 DemoLensShift() const;
    void PickDemoTarget();

    Transform* mainCameraTransform = nullptr;
    Vector3 offset{0, 4, -4};
    float smoothSpeed = 0.125f;
    Vector3 fallWatchPoint;
    bool isWatchingFall = false;
    Transform* trfTargetDemo = nullptr;
    bool isDemoTargetRoutineWanted = false;  // ChangeDemoTarget was called; deactivation cancels the routine
};

}  // namespace bumpfall
