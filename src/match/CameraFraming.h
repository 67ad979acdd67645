#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;
class GameObject;
class SceneController;

// Frames the match: turns the match camera's view (Camera::viewTurn), never its object, a little
// up to show the arena ahead and sideways towards the rivals in front, as far as the player's cat
// stays in the picture. The camera's object keeps the aim the follow view gives it, which the
// steering reads, so the match plays exactly as without it.
class CameraFraming : public Component {
public:
    Camera* camera = nullptr;
    SceneController* sceneController = nullptr;
    GameObject* player = nullptr;
    GameObject* enemyParent = nullptr;  // its children are the rivals in play
    float tilt = 4;                     // degrees the view looks up from the follow view's aim

    float Yaw() const { return yaw; }  // degrees the view is turned from the aim, + to the right

    void LateUpdate() override;
    void OnDisable() override;

private:
    // Degrees to the right, from the aim, of the rivals ahead, weighted towards the near ones; 0
    // when none is ahead.
    float CrowdYaw() const;
    // The largest turn towards `wanted` that keeps the cat inside the picture.
    float KeepPlayerInFrame(float wanted);
    void Apply(float degrees);

    float yaw = 0;
};

}  // namespace bumpfall
