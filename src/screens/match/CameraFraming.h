#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class Camera;
class GameObject;
class RectTransform;
class SceneController;

// Frames the match: turns the match camera's view (Camera::viewTurn), never its object, a little up
// to show the arena ahead while no rival is close to the cat, and sideways towards the rivals in
// front, as far as the whole cat stays in the picture, near its middle column and clear of the dash
// button (looking down instead where a grown cat would go under it). It runs before the late updates,
// so that the name tags are placed in the picture as it is drawn. The camera's object keeps the aim the
// follow view gives it, which the steering reads, so the match plays exactly as without it.
class CameraFraming : public Component {
public:
    Camera* camera = nullptr;
    SceneController* sceneController = nullptr;
    GameObject* player = nullptr;
    GameObject* enemyParent = nullptr;   // its children are the rivals in play
    RectTransform* keepClear = nullptr;  // a button the cat is never framed under
    float tilt =
        5;  // degrees the view looks up from the follow view's aim while no rival is close, at scale 1

    float Yaw() const { return yaw; }  // degrees the view is turned from the aim, + to the right

    void Update() override;
    void OnDisable() override;

private:
    // Where the rivals still standing are.
    std::vector<Vector3> RivalsInPlay() const;
    // Degrees to the right, from the aim, of the rivals ahead, weighted towards the near ones; 0
    // when none is ahead.
    float CrowdYaw() const;
    // Degrees to the right, from the aim, that put the cat in the picture's middle column.
    float CentringYaw() const;
    // 1 with a rival touching the cat, falling towards 0 with the nearest rival's distance.
    float Closeness() const;
    // The cat is inside the picture (above its foot, and within its sides and near its middle column if
    // `withSides`) and clear of `keepClear`, with the view as it is set now.
    bool CatInPicture(bool withSides) const;
    // `keepClear`'s rectangle in viewport coordinates; false when there is none on screen.
    bool KeepClearRect(Rect& viewport) const;
    // The value nearest `wanted` on the way from `from` (taken to fit) for which `fits` holds.
    static float Fit(float from, float wanted, const std::function<bool(float)>& fits);
    void Apply(float degrees, float upDegrees);

    float yaw = 0;
    Rect button;               // keepClear's rectangle this frame, in viewport coordinates
    bool avoidButton = false;  // keepClear is on screen
    float lookUp = 0;          // degrees, eased towards tilt or 0, below 0 to keep a grown cat in sight
};

}  // namespace bumpfall
