/*
 * Drives the button's scale from pointer events and turns a click into a delayed onClick. Press
 * and release animate whatever interactable says; that flag gates the click alone. OnDisable kills
 * the tweens by their target, the button's transform, and resets the scale.
 */
#include "widgets/AnimatedButton.h"

#include "audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "util/ToolUtils.h"

namespace bumpfall {

Image* AnimatedButton::image() const {
    return GetComponent<Image>();
}

void AnimatedButton::Start() {
    if (isPopupAtStart) {
        Bounce();
    }
}

void AnimatedButton::Bounce() {
    TweenEngine& tweens = TweenEngine::Instance();
    Transform& t = transform();
    // The steps run one after another, with the defaults to 1.1, 0.9 and back to 1 in 0.3 seconds.
    // The sequence needs the transform as its target so that OnDisable can find and kill it.
    tweens.NewSequence()
        .Append(TweenScale(t, maxSize, duration).SetEase(Ease::Linear))
        .Append(TweenScale(t, minSize, duration).SetEase(Ease::Linear))
        .Append(TweenScale(t, 1.0f, duration).SetEase(Ease::Linear))
        .SetTarget(&t);
}

void AnimatedButton::OnDisable() {
    // A press or bounce left running would finish on the hidden button and show it squashed next time.
    TweenEngine::Instance().Kill(&transform());
    transform().SetLocalScale(Vector3::one);
}

void AnimatedButton::OnPointerDown(PointerEventData&) {
    TweenScale(transform(), minSize, duration).SetEase(Ease::Linear);
}

void AnimatedButton::OnPointerUp(PointerEventData&) {
    Bounce();
}

void AnimatedButton::OnPointerClick(PointerEventData& data) {
    if (!data.isPrimary() || !interactable) {
        return;
    }
    // The delayed call is a routine of this button, so it is started only while the object is
    // active; the sound below does not depend on that.
    if (gameObject().activeInHierarchy()) {
        ToolUtils::DelayFunction(
            this, [this] { onClick.Invoke(); }, 0.1f);
    }
    if (hasSound && AudioController::Instance) {
        AudioController::Instance->PlayOneHit(SoundFX::Click);
    }
}

}  // namespace bumpfall
