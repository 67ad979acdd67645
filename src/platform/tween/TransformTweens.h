#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/TweenEngine.h"

namespace bumpfall {

class Transform;

// Tweens of a Transform, targeted at it (TweenEngine::Kill(&transform) stops them) and killed with its
// object. Durations in seconds; start values are read when each tween starts.
Tween TweenScale(Transform& transform, const Vector3& end, float duration);
Tween TweenScale(Transform& transform, float end, float duration);
Tween TweenMove(Transform& transform, const Vector3& worldEnd, float duration);
Tween TweenLocalMove(Transform& transform, const Vector3& localEnd, float duration);
// Moves the local Euler angles numerically, so 0 to 1300 on z spins more than three turns.
Tween TweenLocalRotate(Transform& transform, const Vector3& eulerEnd, float duration);

}  // namespace bumpfall
