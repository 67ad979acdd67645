#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace bumpfall {

class Camera;

// Spins a model on show about its up axis with horizontal swipes; the spin coasts and slows down
// after the finger lifts. Optionally dresses the model in the player's outfit each time it is shown.
class RotateShowCase : public Component {
public:
    // Set up in the scene.
    Camera* cam = nullptr;  // for the touch ray test
    bool isAutoSetSkin = false;
    float factorRotateForce = 0.4f;  // damping of the spin, per second
    bool detectSwipeOnlyAfterRelease = false;
    float SWIPE_THRESHOLD = 20;  // screen pixels
    bool isTriggerByCollider = false;

    // Run-time state.
    Vector2 fingerDown;
    Vector2 fingerUp;
    float accel = 0;  // spin speed, degrees per second
    bool isStartRotate = false;
    bool isPressed = false;  // between a press and its release

    void OnEnable() override;
    void Update() override;

    // Spins by the horizontal distance from the reference point once it passes the threshold.
    void CheckSwipe();
};

}  // namespace bumpfall
