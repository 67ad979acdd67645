/*
 * Runs the coin flight effect on a small hand-built hierarchy and checks when its completion
 * callback fires, when its coins hide and where they start. Build wires up either the world or the
 * UI variant, PlayEffect starts a run, and StepUntil advances the engine's clock in fixed frames
 * to the moments being tested. Times are taken relative to the start of a run, since the clock
 * belongs to the engine and not to the effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lobby/EffectGetCoin.h"
#include "lobby/EffectGetCoinUI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenSystem.h"

namespace bumpfall {
namespace {

// A hundred frames to the second; the landing time below is checked to within two of them, 0.02 s.
constexpr float kFrame = 0.01f;

GameObject* Child(GameObject* parent, const char* name, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name);
    // With false the child does not keep its world position, so the local position set next is
    // what places it under the parent.
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalPosition(position);
    return go;
}

class CoinFlightEffectTest : public ::testing::Test {
protected:
    CoinFlightEffectTest() { engine.AddSystem<TweenSystem>(); }

    // A dynamic-mode effect of ten coins flying from (0,0,0) to (0,5,0), or a static one with the
    // given number of spread points.
    CoinFlightEffect& Build(int staticPoints = 0) {
        // A fixed seed gives each test the same random spread on every run.
        Random::InitState(7);
        // The scope stays open until Build returns, so the fields below are assigned inside it.
        // The static-mode test then finds the coin list filled before a single frame has run.
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Effect");
        container = Child(root, "Coins");
        GameObject* points = Child(root, "Points");
        for (int i = 0; i < staticPoints; ++i) {
            Child(points, "Point", Vector3(static_cast<float>(i), 1, 0));
        }
        GameObject* start = Child(root, "Start");
        GameObject* end = Child(root, "End", Vector3(0, 5, 0));
        icon = Child(root, "Icon");
        auto make = [](Transform& parent) {
            GameObject* coin = GameObject::Create("Coin");
            coin->transform().SetParent(&parent, false);
            return coin;
        };
        CoinFlightEffect* effect = nullptr;
        // The two variants name their container field differently, so it is set while the concrete
        // type is known. The remaining fields belong to the shared base and are set once, after
        // the branch.
        if (staticPoints > 0) {
            auto* ui = root->AddComponent<EffectGetCoinUI>();
            ui->trfCoinContainer = container;
            effect = ui;
        } else {
            auto* world = root->AddComponent<EffectGetCoin>();
            world->coinContainer = container;
            effect = world;
        }
        effect->coinPrefab = make;
        effect->pointsContainer = points;
        effect->startObj = start;
        effect->endObj = end;
        effect->objWillScale = icon;
        return *effect;
    }

    // Takes a point on the engine's clock, not a duration. The small tolerance absorbs the
    // rounding of many added frames: at 0.49999 with a target of 0.5 it stops and does not run on
    // to 0.51.
    void StepUntil(float t) {
        while (Time::time() < t - 1e-4f) {
            engine.StepFrame(kFrame);
        }
    }

    int VisibleCoins(const CoinFlightEffect& effect) const {
        int visible = 0;
        // Reads each coin's own flag, so a hidden container does not by itself make its coins
        // count as hidden.
        for (GameObject* coin : effect.listCoinElement) {
            visible += coin->activeSelf();
        }
        return visible;
    }

    Engine engine;
    GameObject* container = nullptr;
    GameObject* icon = nullptr;
};

TEST_F(CoinFlightEffectTest, CompletesWhenTheFirstCoinLandsAndHidesAfterTheLast) {
    CoinFlightEffect& effect = Build();
    engine.StepFrame(kFrame);
    const float start = Time::time();
    // Minus one stands for "not called yet", as the clock does not go below zero.
    float completedAt = -1;
    effect.PlayEffect([&] { completedAt = Time::time(); });
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(VisibleCoins(effect), 10);

    StepUntil(start + 1.9f);
    EXPECT_LT(completedAt, 0);
    EXPECT_EQ(VisibleCoins(effect), 10);
    StepUntil(start + 2.1f);
    // The callback comes with the first landing, two seconds in, while other coins are still
    // flying. The container is still up at 2.4 s and gone by 2.55 s, once the last coin has
    // hidden.
    EXPECT_NEAR(completedAt - start, 2.0f, 2 * kFrame);
    EXPECT_LT(VisibleCoins(effect), 10);
    StepUntil(start + 2.4f);
    EXPECT_TRUE(container->activeSelf());
    StepUntil(start + 2.55f);
    EXPECT_EQ(VisibleCoins(effect), 0);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(icon->transform().localScale().x, 1.0f);
}

TEST_F(CoinFlightEffectTest, ASecondRunCompletesTheFirstAtOnceAndThenItsOwn) {
    CoinFlightEffect& effect = Build();
    engine.StepFrame(kFrame);
    int first = 0;
    int second = 0;
    effect.PlayEffect([&] { ++first; });
    StepUntil(Time::time() + 0.5f);
    const float restart = Time::time();
    effect.PlayEffect([&] { ++second; });
    // No frame has run since the second PlayEffect, so the first callback was made inside that
    // call. The second run then needs its own two seconds from the restart, and the first callback
    // must not come again when its old landing time passes.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    StepUntil(restart + 1.9f);
    EXPECT_EQ(second, 0);
    StepUntil(restart + 2.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(CoinFlightEffectTest, DeactivatedEffectCompletesWithTheNextRun) {
    CoinFlightEffect& effect = Build();
    engine.StepFrame(kFrame);
    int first = 0;
    effect.PlayEffect([&] { ++first; });
    effect.gameObject().SetActive(false);
    // Longer than a whole flight, so the callback is truly held back while the object is inactive.
    // The next PlayEffect delivers it, even though that run has no callback of its own.
    StepUntil(Time::time() + 2.5f);
    EXPECT_EQ(first, 0);
    effect.gameObject().SetActive(true);
    effect.PlayEffect(nullptr);
    EXPECT_EQ(first, 1);
}

TEST_F(CoinFlightEffectTest, DynamicCoinsStartFromThreeTenthsToEightTenthsOfTheSpread) {
    CoinFlightEffect& effect = Build();
    engine.StepFrame(kFrame);
    effect.PlayEffect(nullptr, Vector3(10, 20, 0));
    // Positions are read before any frame runs, so the coins are still where the run placed them
    // around (10, 20, 0). The absolute value accepts an offset to either side.
    const Vector3 p0 = effect.listCoinElement.front()->transform().position();
    const Vector3 p9 = effect.listCoinElement.back()->transform().position();
    EXPECT_NEAR(std::abs(p0.x - 10), 0.3f, 1e-4f);
    EXPECT_NEAR(std::abs(p0.y - 20), 0.3f, 1e-4f);
    EXPECT_NEAR(std::abs(p9.x - 10), 0.8f, 1e-4f);
    EXPECT_NEAR(std::abs(p9.y - 20), 0.8f, 1e-4f);
}

TEST_F(CoinFlightEffectTest, StaticModeLaunchesOneCoinPerSpreadPoint) {
    CoinFlightEffect& effect = Build(5);
    // The configured amount stays at ten; it is the number of points, five here, that decides how
    // many coins exist.
    EXPECT_EQ(effect.amountCoinElement, 10);
    EXPECT_EQ(effect.listCoinElement.size(), 5u);
}

}  // namespace
}  // namespace bumpfall
