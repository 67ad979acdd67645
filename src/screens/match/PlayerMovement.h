#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class GameManager;
class GameObject;
class Infomation;
class Rigidbody;
class SceneController;
struct DragGesture;

// Drives the player's fighter: it always runs forward; a drag chooses the heading. Bounces knock
// it back, and falling into the elimination zone opens the revive offer.
class PlayerMovement : public Component {
public:
    enum class PlayerState : std::int32_t { NORMAL = 0, HITTED = 1 };

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    // A movement of a dragging finger, start and current position in screen pixels (y up).
    void On_Drag(const DragGesture& gesture);
    // Dresses the fighter in the player's outfit.
    void SetSkin();

    PlayerState State() const { return playerState; }

private:
    void ForwardDrive();
    void KnockBackStep();
    void FallCheck();
    void Bounce(const Collision& collision);

    Rigidbody* rig = nullptr;
    PlayerState playerState = PlayerState::NORMAL;
    Vector3 hitDirection;
    float hittedTime = 0;
    SceneController* sceneController = nullptr;
    Infomation* myInformation = nullptr;
    float enemyPower = 0;
    GameManager* gameManager = nullptr;
    const GameObject* lastBumper = nullptr;  // the rival named on the fall card, while forgetBumper runs
    float forgetBumper = 0;                  // seconds
};

}  // namespace bumpfall
