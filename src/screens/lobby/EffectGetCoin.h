#pragma once

#include "lobby/CoinFlightEffect.h"

namespace bumpfall {

class Camera;

// The coin burst of the end-of-match screen: coins spread at random around the start and the
// effect turns to face its camera whenever it is shown.
class EffectGetCoin : public CoinFlightEffect {
public:
    Camera* cameraTarget = nullptr;
    GameObject* coinContainer = nullptr;

    void OnEnable() override;

protected:
    GameObject* CoinContainer() const override { return coinContainer; }
    void SizeCoin(GameObject& coin, float r) const override;
    Vector3 SpreadPoint(const GameObject& point) const override;
    Ease ExpandEase() const override { return Ease::Linear; }
};

}  // namespace bumpfall
