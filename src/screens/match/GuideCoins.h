#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace bumpfall {

class GameObject;
class SceneController;

// The tutorial island's coins: one at a time, picked up by running into it, each placed so that reaching
// it takes a turn, with a hint to steer there. Scenery for learning to steer: the tutorial's steps do not
// wait for them.
class GuideCoins : public Component {
public:
    static constexpr float kPickUpRadius = 1.3f;   // world units on the ground, from the cat's centre
    static constexpr float kSpinPerSecond = 120;   // degrees
    static constexpr float kArrowDistance = 0.9f;  // world units from the cat's centre towards the coin

    SceneController* sceneController = nullptr;
    GameObject* player = nullptr;
    std::vector<GameObject*> coins;     // in the order they are shown
    GameObject* goArrow = nullptr;      // flat on the ground by the cat, pointing at the coin
    float groundHeight = 0;             // where the arrow lies
    GameObject* goSteerHint = nullptr;  // "drag to steer to the coin", while one is out and steering is on
    // The hint's two places on the screen (its anchors): it moves to the other one when the coin is
    // behind it.
    std::array<Vector2, 2> steerHintPlaces{};
    float coinRadius = 0;  // world units

    int Collected() const { return collected; }
    GameObject* CurrentCoin() const;

    void OnEnable() override;
    void Update() override;

private:
    bool IsRunning() const;
    void PointArrow(const GameObject* coin);
    void KeepCoinInSight(const GameObject* coin);

    int collected = 0;
    float spin = 0;
    std::size_t steerHintPlace = 0;
};

}  // namespace bumpfall
