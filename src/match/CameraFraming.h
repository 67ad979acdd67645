#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;
class GameObject;
class SceneController;

// Frames the match: turns the match camera's view (Camera::viewTurn), never its object, sideways
// towards the rivals in front, as far as the player's cat stays in the picture, and a little up to
// show the arena ahead while no rival is close to the cat. The camera's object keeps the aim the follow view
// gives it, which the steering reads, so the match plays exactly as without it.
class CameraFraming : public Component {
public:
    Camera* camera = nullptr;
    SceneController* sceneController = nullptr;
    GameObject* player = nullptr;
    GameObject* enemyParent = nullptr;  // its children are the rivals in play
    float tilt = 5;  // degrees the view looks up from the follow view's aim while no rival is close

    float Yaw() const { return yaw; }  // degrees the view is turned from the aim, + to the right

    void LateUpdate() override;
    void OnDisable() override;

private:
    // Degrees to the right, from the aim, of the rivals ahead, weighted towards the near ones; 0
    // when none is ahead.
    float CrowdYaw() const;
    // 1 with a rival touching the cat, falling towards 0 with the nearest rival's distance.
    float Closeness() const;
    // The largest turn towards `wanted` that keeps the cat inside the picture.
    float KeepPlayerInFrame(float wanted);
    void Apply(float degrees);

    float yaw = 0;
    float lookUp = 0;  // degrees, eased towards tilt or 0
};

}  // namespace bumpfall
