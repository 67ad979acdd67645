/*
 * Plays a burst of reusable coins: Awake builds them hidden, and PlayEffect restarts them for each
 * run. LaunchCoins sets every coin near startPos, starts its spin and queues a delayed move out to
 * a target and on to endPos, where LandCoin hides it and pulses objWillScale. The completion runs
 * from its own timer in CompleteLater, not from the last landing. StopEffect clears what the
 * previous run left moving, so it has to come before a new launch.
 */
#include "lobby/CoinFlightEffect.h"

#include "audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "util/ToolUtils.h"

namespace bumpfall {
namespace {

constexpr float kSpinEndDegrees = 1300;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.05f;

float RandomSign() {
    return Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
}

}  // namespace

void CoinFlightEffect::Awake() {
    listPointExpand.clear();
    if (pointsContainer != nullptr) {
        Transform& points = pointsContainer->transform();
        for (int i = 0; i < points.childCount(); ++i) {
            listPointExpand.push_back(&points.GetChild(i)->gameObject());
        }
    }
    // Without a container no coins are built. listCoinElement then stays empty, and a run only
    // plays its sound and its completion.
    GameObject* container = CoinContainer();
    if (container == nullptr) {
        return;
    }
    container->SetActive(false);
    // Counted after the points are collected, because in the static mode the count is the size of
    // listPointExpand.
    const int n = CoinCount();
    for (int i = 0; i < n && coinPrefab; ++i) {
        GameObject* coin = coinPrefab(container->transform());
        // A failed build is skipped, so the list can be shorter than CoinCount. LaunchCoins
        // therefore goes by the list's own size.
        if (coin == nullptr) {
            continue;
        }
        coin->SetActive(false);
        SizeCoin(*coin, Random::Range(0.9f, 1.1f));
        listCoinElement.push_back(coin);
    }
}

int CoinFlightEffect::CoinCount() const {
    return typeEffectGetCoin == Type_Effect_Get_Coin::STATIC_EXPAND_POSITION
               ? static_cast<int>(listPointExpand.size())
               : amountCoinElement;
}

void CoinFlightEffect::PlayEffect(std::function<void()> onComplete, std::optional<Vector3> startPoint,
                                  std::optional<Vector3> endPoint) {
    // No caller loses its completion to a newer run.
    if (OnComplete) {
        std::function<void()> pending = std::move(OnComplete);
        OnComplete = nullptr;
        pending();
    }
    if (GameObject* container = CoinContainer()) {
        container->SetActive(true);
    }
    startPos = startPoint ? *startPoint : (startObj ? startObj->transform().position() : Vector3());
    endPos = endPoint ? *endPoint : (endObj ? endObj->transform().position() : Vector3());
    // Has to precede LaunchCoins, or it would kill the tweens and launches of the new run.
    StopEffect();
    LaunchCoins();
    OnComplete = std::move(onComplete);
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::FXGetCoin);
    }
}

void CoinFlightEffect::StopEffect() {
    for (GameObject* coin : listCoinElement) {
        TweenEngine::Instance().Kill(&coin->transform());
        coin->SetActive(false);
    }
    // OnComplete itself stays set here; the next PlayEffect runs it before starting.
    StopAllRoutines();
}

void CoinFlightEffect::LaunchCoins() {
    const int n = static_cast<int>(listCoinElement.size());
    const float m = maxDistanceExpand;
    // With a single coin the spread has no step; it starts at the inner distance.
    const float steps = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    const bool isStatic = typeEffectGetCoin == Type_Effect_Get_Coin::STATIC_EXPAND_POSITION;
    for (int i = 0; i < n; ++i) {
        GameObject* coin = listCoinElement[static_cast<size_t>(i)];
        Transform& t = coin->transform();
        const float sx = RandomSign();
        const float sy = RandomSign();
        // The distance applies to each axis, so coins start on the diagonals, later ones further
        // out. With m = 1 and 10 coins, d goes from 0.3 to 0.8 and e below from 0.3 to 1.0.
        const float d = m * 0.3f + m * 0.5f * static_cast<float>(i) / steps;
        t.SetPosition(startPos + Vector3(sx * d, sy * d, 0));
        t.SetLocalEulerAngles(Vector3(0, 0, static_cast<float>(Random::Range(0, 360))));
        // The spin starts now while the move waits for its turn. With the default times it lasts
        // 1.95 s, ending 0.05 s before coin 0 lands and 0.5 s before coin 9.
        TweenLocalRotate(t, Vector3(0, 0, kSpinEndDegrees), timeAniExpand + timeAniBack - 0.05f)
            .SetEase(Ease::Linear);
        coin->SetActive(true);
        Vector3 target;
        // The size check sends a coin without a point of its own to a random target.
        if (isStatic && static_cast<size_t>(i) < listPointExpand.size()) {
            target = startPos + m * SpreadPoint(*listPointExpand[static_cast<size_t>(i)]);
        } else {
            const float tx = RandomSign();
            const float ty = RandomSign();
            const float e = m * 0.3f + m * 0.7f * static_cast<float>(i) / steps;
            target = startPos + Vector3(tx * e, ty * e, 0);
        }
        const bool isLast = i == n - 1;
        // The target is fixed now, but endPos is read only when the outward leg ends.
        ToolUtils::DelayFunction(
            this,
            [this, coin, target, isLast] {
                Transform& moving = coin->transform();
                TweenMove(moving, target, timeAniExpand)
                    .SetEase(ExpandEase())
                    .OnComplete([this, coin, isLast] {
                        TweenMove(coin->transform(), endPos, timeAniBack).OnComplete([this, coin, isLast] {
                            LandCoin(*coin, isLast);
                        });
                    });
            },
            static_cast<float>(i) * timeSpaceBetweenEachCoin);
    }
    // Timed for the first coin. By default it fires after 2 s, while coin 9 sets off at 0.45 s and
    // lands at about 2.45 s.
    StartRoutine(CompleteLater(timeAniExpand + timeAniBack));
}

Routine CoinFlightEffect::CompleteLater(float seconds) {
    co_await WaitForSeconds(seconds);
    if (OnComplete) {
        // The member is emptied before the call, so an action that starts a new run can store its
        // own completion without losing it afterwards.
        std::function<void()> action = std::move(OnComplete);
        OnComplete = nullptr;
        action();
    }
}

void CoinFlightEffect::LandCoin(GameObject& coin, bool isLast) {
    // Coins landing during a pulse share it.
    if (objWillScale != nullptr && !tweenScaleEndObj.IsActive()) {
        Transform& scaled = objWillScale->transform();
        scaled.SetLocalScale(Vector3(1, 1, 1));
        tweenScaleEndObj = TweenScale(scaled, kPulseScale, kPulseSeconds).OnComplete([&scaled] {
            scaled.SetLocalScale(Vector3(1, 1, 1));
        });
    }
    coin.SetActive(false);
    // All flights last equally long, so the coin launched last also lands last and the container
    // can go.
    if (isLast) {
        if (GameObject* container = CoinContainer()) {
            container->SetActive(false);
        }
    }
}

}  // namespace bumpfall
