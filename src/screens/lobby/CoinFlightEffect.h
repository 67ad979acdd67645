#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bumpfall {

class GameObject;
class Transform;

// A burst of coins that spring out around a start point, spin, and fly to an end point, where the
// object to scale pulses as each one lands. The coins are made once, at creation, and reused by
// every run. EffectGetCoinUI and EffectGetCoin are its two variants.
class CoinFlightEffect : public Component {
public:
    enum class Type_Effect_Get_Coin : std::int32_t {
        DYNAMIC_EXPAND_POSITION = 0,  // targets at random around the start
        STATIC_EXPAND_POSITION = 1,   // targets at the spread points
    };

    // Builds one coin under the given parent.
    std::function<GameObject*(Transform& parent)> coinPrefab;
    Type_Effect_Get_Coin typeEffectGetCoin = Type_Effect_Get_Coin::DYNAMIC_EXPAND_POSITION;
    std::int32_t amountCoinElement = 10;  // coins in the dynamic mode; at least 2
    GameObject* pointsContainer = nullptr;
    std::vector<GameObject*> listPointExpand;  // the children of pointsContainer, at creation
    GameObject* startObj = nullptr;
    GameObject* endObj = nullptr;
    GameObject* objWillScale = nullptr;
    Vector3 startPos;
    Vector3 endPos;
    Vector3 scaleCoinElements{1, 1, 1};
    float maxDistanceExpand = 1;             // world units
    float timeAniExpand = 0.8f;              // seconds
    float timeAniBack = 1.2f;                // seconds
    float timeSpaceBetweenEachCoin = 0.05f;  // seconds
    std::vector<GameObject*> listCoinElement;
    // The completion action of the run in progress.
    std::function<void()> OnComplete;
    Tween tweenScaleEndObj;

    // Plays one run from startPoint to endPoint (absent: startObj's and endObj's positions).
    // OnComplete runs timeAniExpand + timeAniBack seconds later; a pending completion of the
    // previous run runs at once.
    void PlayEffect(std::function<void()> onComplete, std::optional<Vector3> startPoint = {},
                    std::optional<Vector3> endPoint = {});
    // Stops and hides every coin and cancels the pending launches and completion.
    void StopEffect();

    void Awake() override;

protected:
    // The parent of the coins, shown only while a run plays.
    virtual GameObject* CoinContainer() const = 0;
    // Sizes a new coin, with r drawn from 0.9 to 1.1.
    virtual void SizeCoin(GameObject& coin, float r) const = 0;
    // The position p of a spread point: target = start + maxDistanceExpand * p.
    virtual Vector3 SpreadPoint(const GameObject& point) const = 0;
    virtual Ease ExpandEase() const = 0;

private:
    int CoinCount() const;
    void LaunchCoins();
    void LandCoin(GameObject& coin, bool isLast);
    Routine CompleteLater(float seconds);
};

}  // namespace bumpfall
