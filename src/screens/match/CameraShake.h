#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class Camera;

// A shake of the match camera that is only seen: it moves the camera's view (Camera::viewOffset),
// never its object, so the camera's follow, the steering that reads the camera and the fighters
// play exactly as without it.
class CameraShake : public Component {
public:
    Camera* camera = nullptr;

    // Shake strength, 0..1, of a bump of the player's fighter in which the stronger side pushes with
    // `attackPower`: a light nudge for a bump of two fresh fighters, full for a dash.
    static float BumpStrength(float attackPower);

    // Starts a shake of `strength` (0..1), or keeps the stronger one already running.
    void Kick(float strength);
    float Strength() const { return trauma; }

    void Update() override;
    void OnDisable() override;

private:
    float trauma = 0;
    float elapsed = 0;  // seconds of real time, the phase of the wobble
};

}  // namespace bumpfall
