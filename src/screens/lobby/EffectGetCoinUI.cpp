/*
 * Supplies the coin flight with interface coins and world-space spread points.
 */
#include "lobby/EffectGetCoinUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

void EffectGetCoinUI::SizeCoin(GameObject& coin, float r) const {
    if (auto* rect = coin.GetComponent<RectTransform>()) {
        // The random factor goes into the rectangle, leaving the scale at exactly
        // scaleCoinElements; a coin without a rectangle keeps its size.
        rect->sizeDelta = rect->sizeDelta * r;
    }
    coin.transform().SetLocalScale(scaleCoinElements);
    coin.transform().SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(Random::Range(0, 360))));
}

Vector3 EffectGetCoinUI::SpreadPoint(const GameObject& point) const {
    return point.transform().position();
}

}  // namespace bumpfall
