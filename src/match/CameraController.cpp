/*
 * Moves the match camera in fixed steps, either trailing the target or, in demo mode, watching a
 * child of enemyParent. In demo mode a routine changes the watched child every five seconds, and
 * DemoView picks one itself when it has none or the current one is inactive. Start must run before
 * the camera moves, since it sets the transform that FixedUpdate checks.
 */
#include "match/CameraController.h"

#include "match/FighterRules.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace bumpfall {

void CameraController::Start() {
    mainCameraTransform = &mainCamera->transform();
    SetFieldOfView(40);
}

void CameraController::SetFieldOfView(float size) {
    mainCamera->fieldOfView = size;
    const Infomation* fighter = target != nullptr ? target->GetComponent<Infomation>() : nullptr;
    if (fighter != nullptr) {
        offset.y += CameraRise(fighter->size);
    }
}

void CameraController::SwitchCamera(int cameraActiveId) {
    // An id other than 0 or 1 switches both cameras off.
    mainCamera->gameObject().SetActive(cameraActiveId == 0);
    if (othorCamera != nullptr) {
        othorCamera->gameObject().SetActive(cameraActiveId == 1);
    }
}

void CameraController::OnEnable() {
    // Back from the showcase camera: the switch to it cancelled the demo-target routine.
    if (isDemoTargetRoutineWanted && sceneController != nullptr && sceneController->isDemo) {
        StartRoutine(DemoTargetRoutine());
    }
}

void CameraController::ChangeDemoTarget() {
    // Remembered beyond the routine's own life, so that OnEnable knows to start it again after a
    // deactivation.
    isDemoTargetRoutineWanted = true;
    StartRoutine(DemoTargetRoutine());
}

Routine CameraController::DemoTargetRoutine() {
    while (sceneController->isDemo) {
        co_await WaitForSeconds(5);
        // The demo may have ended during the five-second wait, so the flag is checked again before
        // picking.
        if (sceneController->isDemo && enemyParent->transform().childCount() > 0) {
            PickDemoTarget();
        }
    }
}

// Needs at least one child, which both callers check first.
void CameraController::PickDemoTarget() {
    Transform& parent = enemyParent->transform();
    trfTargetDemo = parent.GetChild(Random::Range(0, parent.childCount()));
}

void CameraController::FixedUpdate() {
    // The transform is null until Start has run, and the camera's object is inactive while the
    // second camera shows.
    if (mainCameraTransform == nullptr || !mainCameraTransform->gameObject().activeInHierarchy()) {
        return;
    }
    if (sceneController->isDemo) {
        DemoView();
    } else {
        FollowView();
    }
}

void CameraController::FollowView() {
    // Once the game is over the camera stays where it is.
    if (sceneController->isGameOver || target == nullptr) {
        return;
    }
    Transform& fighter = target->transform();
    const Vector3 desired = fighter.position() + offset;
    const Vector3 current = mainCameraTransform->position();
    // Each fixed step covers an eighth of the remaining gap: 8 units become 7, then 6.125. The
    // camera eases in and trails a moving fighter.
    mainCameraTransform->SetPosition(current + (desired - current) * smoothSpeed);
    const Vector3 view = camView != nullptr ? camView->transform().localPosition() : Vector3::zero;
    mainCameraTransform->LookAt(fighter.localPosition() + view, Vector3::up);
}

void CameraController::DemoView() {
    Transform& parent = enemyParent->transform();
    if (parent.childCount() == 0) {
        return;
    }
    // Replaces a target that has gone inactive at once, without waiting for the routine's next
    // turn.
    if (trfTargetDemo == nullptr || !trfTargetDemo->gameObject().activeInHierarchy()) {
        PickDemoTarget();
    }
    const Infomation* watched = trfTargetDemo->gameObject().GetComponent<Infomation>();
    // Holds the last view on a dead fighter until another target is picked or this one goes
    // inactive.
    if (watched != nullptr && watched->isDead) {
        return;
    }
    // Set without smoothing, so a change of target is a cut and not a glide.
    mainCameraTransform->SetPosition(trfTargetDemo->position() + Vector3(-5, 7, -4));
    mainCameraTransform->LookAt(trfTargetDemo->localPosition(), Vector3::up);
}

}  // namespace bumpfall
