#pragma once

#include "lobby/CoinFlightEffect.h"

namespace bumpfall {

class Camera;

// The coin burst of the interface (the 500-coin reward): coins fly to fixed spread points in world
// space, each sized by its rectangle and turned at random.
class EffectGetCoinUI : public CoinFlightEffect {
public:
    Camera* mainCamera = nullptr;  // not used by this variant
    GameObject* trfCoinContainer = nullptr;

    EffectGetCoinUI() { typeEffectGetCoin = Type_Effect_Get_Coin::STATIC_EXPAND_POSITION; }

protected:
    GameObject* CoinContainer() const override { return trfCoinContainer; }
    void SizeCoin(GameObject& coin, float r) const override;
    Vector3 SpreadPoint(const GameObject& point) const override;
    Ease ExpandEase() const override { return kDefaultEase; }
};

}  // namespace bumpfall
