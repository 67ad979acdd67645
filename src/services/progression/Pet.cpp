#include "progression/Pet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace bumpfall {

void Pet::Wandering() {
    originPos = transform().localPosition();
    wandering = true;
    if (gameObject().activeInHierarchy()) {
        StartRoutine(Hover());
    }
}

void Pet::OnEnable() {
    if (wandering) {
        StartRoutine(Hover());
    }
}

Routine Pet::Hover() {
    while (true) {
        const float duration = Random::Range(1.5f, 2.5f);
        const Vector3 goal =
            originPos + Vector3(Random::Range(-marginX, marginX), Random::Range(-marginY, marginY),
                                Random::Range(-marginZ, marginZ));
        hoverTween = TweenLocalMove(transform(), goal, duration).SetEase(Ease::InOutBack);
        // The wait captures only `this`: the tween handle lives in the component, not in the awaited closure.
        co_await WaitWhile([this] { return hoverTween.IsActive(); });
    }
}

}  // namespace bumpfall
