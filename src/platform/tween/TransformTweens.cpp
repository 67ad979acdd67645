/*
 * Builds tweens that move, scale or rotate a Transform. Each function gives the tween engine a
 * getter and a setter for one property, then passes the new tween through Guarded, which ties it
 * to the transform.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenGuard.h"

namespace bumpfall {
namespace {

// The getter and setter hold a bare pointer, so the tween must not outlive the transform. The
// guard is registered on the owning object, and the target set here is the same address the guard
// is given.
Tween Guarded(Transform& transform, Tween tween) {
    TweenGuard::Protect(transform.gameObject(), &transform);
    return tween.SetTarget(&transform);
}

}  // namespace

Tween TweenScale(Transform& transform, const Vector3& end, float duration) {
    // The lambdas capture this pointer by value, as they run long after the call has returned.
    Transform* t = &transform;
    return Guarded(transform, TweenEngine::Instance().To<Vector3>([t] { return t->localScale(); },
                                                                  [t](Vector3 v) { t->SetLocalScale(v); },
                                                                  end, duration));
}

// Uniform scale: an end of 2 becomes (2, 2, 2).
Tween TweenScale(Transform& transform, float end, float duration) {
    return TweenScale(transform, Vector3{end, end, end}, duration);
}

Tween TweenMove(Transform& transform, const Vector3& worldEnd, float duration) {
    Transform* t = &transform;
    return Guarded(transform, TweenEngine::Instance().To<Vector3>([t] { return t->position(); },
                                                                  [t](Vector3 v) { t->SetPosition(v); },
                                                                  worldEnd, duration));
}

Tween TweenLocalMove(Transform& transform, const Vector3& localEnd, float duration) {
    Transform* t = &transform;
    return Guarded(transform, TweenEngine::Instance().To<Vector3>([t] { return t->localPosition(); },
                                                                  [t](Vector3 v) { t->SetLocalPosition(v); },
                                                                  localEnd, duration));
}

Tween TweenLocalRotate(Transform& transform, const Vector3& eulerEnd, float duration) {
    // Each angle runs straight between its numbers and does not take the shorter way round: a
    // start of 350 and an end of 10 pass through 180.
    Transform* t = &transform;
    return Guarded(transform, TweenEngine::Instance().To<Vector3>(
                                  [t] { return t->localEulerAngles(); },
                                  [t](Vector3 v) { t->SetLocalEulerAngles(v); }, eulerEnd, duration));
}

}  // namespace bumpfall
