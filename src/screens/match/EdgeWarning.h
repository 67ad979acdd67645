#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class GameObject;
class KnockOutCallout;
class SceneController;
class Text;

// Looks at the ground ahead of the player's running cat and, while it would run off the platform soon,
// shows a warning over its head; when the cat goes over the edge, a splash marks where. Only reads the
// scene: it never moves anything.
class EdgeWarning : public Component {
public:
    static constexpr float kLeadSeconds = 1.5f;  // the warning shows this long before the drop-off
    static constexpr float kLookStep = 0.125f;   // seconds of running between the points looked at
    static constexpr const char* kMatchText = "EDGE!";
    static constexpr const char* kGuideText = "Drag to turn back!";

    GameObject* player = nullptr;
    SceneController* sceneController = nullptr;
    GameObject* goWarning = nullptr;
    Text* txtWarning = nullptr;
    GameObject* goFallSplash = nullptr;  // a one-shot effect, shown where the cat went over
    // While it shows, the warning keeps below it: at least calloutClearance canvas units under the
    // callout's point.
    const KnockOutCallout* knockOutCallout = nullptr;
    float calloutClearance = 0;

    // Seconds of running left on the ground at the cat's present speed and heading, and of a dash under
    // way; above kLeadSeconds while the ground ahead goes on.
    float SecondsToEdge() const { return secondsToEdge; }
    bool IsShown() const;

    void LateUpdate() override;

private:
    bool IsRunning() const;
    // Seconds of the dash under way left; 0 when the cat is not dashing.
    float DashLeft() const;
    float LookAhead(const Vector3& velocity, float dashLeft) const;
    void Place();

    Vector3 lastPosition;
    Vector3 velocity;  // smoothed over frames, world units per second
    bool hasLastPosition = false;
    bool wasRunning = false;
    bool wasDashing = false;
    float runSpeed = 0;  // the smoothed speed as the dash under way began
    float secondsToEdge = kLeadSeconds + kLookStep;
    float age = 0;  // seconds shown, for the pulse
};

}  // namespace bumpfall
