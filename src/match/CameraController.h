#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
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
    void PickDemoTarget();

    Transform* mainCameraTransform = nullptr;
    Vector3 offset{0, 4, -4};
    float smoothSpeed = 0.125f;
    Transform* trfTargetDemo = nullptr;
    bool isDemoTargetRoutineWanted = false;  // ChangeDemoTarget was called; deactivation cancels the routine
};

}  // namespace bumpfall
