/*
 * Fits the coin flight to a scene seen through cameraTarget, copying the camera's rotation when
 * enabled.
 */
#include "lobby/EffectGetCoin.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace bumpfall {

void EffectGetCoin::OnEnable() {
    if (cameraTarget != nullptr) {
        transform().SetRotation(cameraTarget->transform().rotation());
    }
}

void EffectGetCoin::SizeCoin(GameObject& coin, float r) const {
    coin.transform().SetLocalScale(scaleCoinElements * r);
}

Vector3 EffectGetCoin::SpreadPoint(const GameObject& point) const {
    // Being local, the spread does not change when the points' parent moves.
    return point.transform().localPosition();
}

}  // namespace bumpfall
