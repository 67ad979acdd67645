/*
 * Moves the player's fighter by writing its rigidbody's velocity each frame. A drag sets just the
 * rotation, and Update turns that heading into speed, so input and movement meet in the transform.
 * A collision stores a direction and a strength and switches the state to HITTED; the next frames
 * then blend in the push until timeDown has passed. The fall check runs after the movement in each
 * Update and passes a fall on to the tutorial, the revive offer or GameOver, depending on the
 * scene controller's flags.
 */
#include "match/PlayerMovement.h"

#include <cmath>

#include "audio/AudioController.h"
#include "lobby/UIManager.h"
#include "match/CameraShake.h"
#include "match/GameManager.h"
#include "match/Infomation.h"
#include "match/RivalName.h"
#include "match/SceneController.h"
#include "match/UIRevive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "progression/SkinManager.h"

namespace bumpfall {

namespace {

constexpr float kFallCheckLength = 20;  // world units
constexpr float kForgetBumper = 2.5f;   // seconds after a rival's bump

}  // namespace

void PlayerMovement::Awake() {
    rig = gameObject().GetComponent<Rigidbody>();
    playerState = PlayerState::NORMAL;
    sceneController = gameObject().GetComponentInParent<SceneController>();
    gameManager = gameObject().GetComponentInParent<GameManager>();
    myInformation = gameObject().GetComponent<Infomation>();
    lastBumper = nullptr;
}

void PlayerMovement::On_Drag(const DragGesture& gesture) {
    const float dx = gesture.position.x - gesture.startPosition.x;
    const float dy = gesture.position.y - gesture.startPosition.y;
    // With dx as the first argument the angle is measured clockwise from straight up: a drag of
    // (0, 100) gives 0 degrees, one of (100, 0) gives 90. The factor turns radians into degrees.
    float heading = std::atan2(dx, dy) * 57.29578f;
    if (Camera* camera = Camera::main()) {
        // Adding the camera's yaw makes the heading relative to the view, so a drag up the screen
        // runs away from the camera.
        heading += camera->transform().eulerAngles().y;
    }
    transform().SetRotation(Quaternion::Euler(0, heading, 0));
}

void PlayerMovement::SetSkin() {
    // Without the skin catalogue the fighter keeps its built-in look.
    if (SkinManager::Instance != nullptr) {
        SkinManager::Instance->ApplyCharacterSkin(transform(), SkinManager::Instance->GetPlayerSkin());
    }
}

void PlayerMovement::Update() {
    forgetBumper -= Time::deltaTime();
    if (forgetBumper < 0) {
        lastBumper = nullptr;
    }
    ForwardDrive();
    FallCheck();
}

void PlayerMovement::ForwardDrive() {
    if (rig == nullptr || sceneController == nullptr) {
        return;
    }
    const Vector3 velocity = rig->velocity();
    if (!sceneController->isPlay || sceneController->isGameOver) {
        // Outside a running match the fighter stands still, but it keeps its vertical speed so
        // that a fall goes on.
        rig->SetVelocity(Vector3(0, velocity.y, 0));
        return;
    }
    if (playerState == PlayerState::HITTED) {
        KnockBackStep();
        // With an active skill the forward drive below overwrites the horizontal push of this
        // step, while the knock-back time still runs down.
        if (!myInformation->activeSkill) {
            return;
        }
    }
    const Vector3 forward = transform().forward();
    const float speed = myInformation->normalSpeed;
    rig->SetVelocity(Vector3(forward.x * speed, rig->velocity().y, forward.z * speed));
}

void PlayerMovement::KnockBackStep() {
    hittedTime += Time::deltaTime();
    if (hittedTime >= myInformation->timeDown) {
        // The push below is still applied in this last frame; normal driving resumes with the next
        // one.
        playerState = PlayerState::NORMAL;
    }
    // Weight reduces the push: a power of 5 against a weight power of 2 leaves 3. hitDirection
    // points at the other object, hence the minus signs. Each call closes half of the gap to the
    // target, so from rest the speed goes 1.5, 2.25 and so on towards 3.
    const float push = enemyPower - myInformation->GetWeightPower();
    const Vector3 current = rig->velocity();
    const Vector3 target(-hitDirection.x * push, current.y, -hitDirection.z * push);
    rig->SetVelocity(current + (target - current) * 0.5f);
}

void PlayerMovement::FallCheck() {
    if (sceneController == nullptr) {
        return;
    }
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), Vector3::down, hit, kFallCheckLength)) {
        return;
    }
    if (!hit.collider->gameObject().CompareTag("destroyenemy")) {
        return;
    }
    if (sceneController->isWin || sceneController->isGameOver) {
        return;
    }
    // The tutorial branch leaves before the sound below because ReturnToGuideStart plays it
    // itself.
    if (sceneController->isGuide) {
        sceneController->ReturnToGuideStart();
        return;
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::FallOut);
    }
    UIManager* uiManager = sceneController->uiManager;
    if (uiManager != nullptr && uiManager->uiRevive != nullptr) {
        uiManager->uiRevive->SetBumper(RivalName(*uiManager, lastBumper));
        uiManager->uiRevive->CheckShowRevive();
    } else {
        sceneController->GameOver();
    }
}

void PlayerMovement::OnCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (other.CompareTag("Enemy") || other.CompareTag("ObstacleBounce")) {
        if (other.CompareTag("Enemy")) {
            lastBumper = &other;
            // Each enemy bump restarts the time. An obstacle leaves both fields alone, so a rival
            // who pushed the fighter into an obstacle is still named.
            forgetBumper = kForgetBumper;
        }
        Bounce(collision);
    } else if (other.CompareTag("destroyenemy")) {
        gameObject().SetActive(false);
    }
}

// Records the hit; the velocity itself changes in KnockBackStep during the following updates. A
// second hit during a knock-back replaces direction and power and starts the time again from zero.
void PlayerMovement::Bounce(const Collision& collision) {
    GameObject& other = collision.gameObject();
    hitDirection = (other.transform().position() - transform().position()).normalized();
    playerState = PlayerState::HITTED;
    hittedTime = 0;
    // An obstacle without attributes pushes like a fresh fighter.
    const Infomation* hitter = other.GetComponent<Infomation>();
    enemyPower = hitter != nullptr ? hitter->GetAttackPower() : 5.0f;
    myInformation->timeActiveSkill = 0;
    if (gameManager != nullptr && collision.contactCount() > 0) {
        gameManager->HitEffect(collision.GetContact(0).point);
    }
    if (gameManager != nullptr && gameManager->cameraShake != nullptr) {
        // The stronger side sets the shake: an obstacle's 5 against an own power of 8 shakes with
        // 8.
        gameManager->cameraShake->Kick(
            CameraShake::BumpStrength(std::fmax(enemyPower, myInformation->GetAttackPower())));
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::Hit);
    }
}

void PlayerMovement::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("dead") && gameManager != nullptr) {
        gameManager->DeadEffect(transform().localPosition());
    }
}

}  // namespace bumpfall
