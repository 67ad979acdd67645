/*
 * Moves the main camera once per physics step, in one of two ways chosen by the scene controller's
 * isDemo. In a match FollowView eases after the target, or watches it fall from a fixed point. In
 * the demo DemoView frames one enemy, which DemoTargetRoutine draws anew every five seconds. Start
 * has to cache the camera's transform first, since FixedUpdate does nothing without it.
 */
#include "match/CameraController.h"

#include <algorithm>
#include <cmath>

#include "match/FighterRules.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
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
    // Id 0 shows the main camera and id 1 the other one; any other id turns both off.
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
    // Remembered so that OnEnable can start the routine again after a disable has ended it.
    isDemoTargetRoutineWanted = true;
    StartRoutine(DemoTargetRoutine());
}

Routine CameraController::DemoTargetRoutine() {
    while (sceneController->isDemo) {
        co_await WaitForSeconds(5);
        // The demo may have ended during the wait, and PickDemoTarget needs at least one child to
        // draw from.
        if (sceneController->isDemo && enemyParent->transform().childCount() > 0) {
            PickDemoTarget();
        }
    }
}

void CameraController::PickDemoTarget() {
    Transform& parent = enemyParent->transform();
    trfTargetDemo = parent.GetChild(Random::Range(0, parent.childCount()));
}

void CameraController::FixedUpdate() {
    // While another camera is shown, the main one keeps its pose.
    if (mainCameraTransform == nullptr || !mainCameraTransform->gameObject().activeInHierarchy()) {
        return;
    }
    mainCamera->lensShift = sceneController->isDemo ? DemoLensShift() : Vector2();
    if (sceneController->isDemo) {
        DemoView();
    } else {
        FollowView();
    }
}

// The attract mode is drawn above the lobby's preview cat and play buttons.
Vector2 CameraController::DemoLensShift() const {
    const float width = static_cast<float>(mainCamera->pixelWidth());
    const float height = static_cast<float>(mainCamera->pixelHeight());
    if (demoFrame.height <= 0 || width <= 0 || height <= 0) {
        return kDemoLensShift;
    }
    const Vector2 centre = demoFrame.center();
    // Maps the frame's centre from pixels to the range -1 to 1, with 0 in the middle. On a screen
    // 1920 high, a centre at 1440 gives 1440 / 1920 * 2 - 1 = 0.5.
    return {centre.x / width * 2 - 1, centre.y / height * 2 - 1};
}

void CameraController::FollowView() {
    if (sceneController->isGameOver || target == nullptr) {
        return;
    }
    Transform& fighter = target->transform();
    const Vector3 current = mainCameraTransform->position();
    // A fighter dropping off the platform is watched from where the camera stood, rising a little to look
    // down after it over the edge.
    const bool fallen = fighter.position().y < kFallenHeight;
    // Taken once, at the first step of a fall. Taken at every step, the point would rise along
    // with the camera.
    if (fallen && !isWatchingFall) {
        fallWatchPoint = current + Vector3(0, kFallWatchRise, 0);
    }
    isWatchingFall = fallen;
    const Vector3 desired = fallen ? fallWatchPoint : fighter.position() + offset;
    // Covers a fixed share of the remaining way per step, so the camera slows as it closes in.
    // With a share of 0.1 and 10 units to go, it moves 1 unit and then 0.9.
    mainCameraTransform->SetPosition(current +
                                     (desired - current) * (fallen ? kFallWatchSmooth : smoothSpeed));
    const Vector3 view = camView != nullptr ? camView->transform().localPosition() : Vector3::zero;
    mainCameraTransform->LookAt(fighter.localPosition() + view, Vector3::up);
}

void CameraController::DemoView() {
    Transform& parent = enemyParent->transform();
    if (parent.childCount() == 0) {
        return;
    }
    // An enemy that has left the field is replaced at once, without waiting for the routine.
    if (trfTargetDemo == nullptr || !trfTargetDemo->gameObject().activeInHierarchy()) {
        PickDemoTarget();
    }
    const Infomation* watched = trfTargetDemo->gameObject().GetComponent<Infomation>();
    // The camera holds still over a dead enemy until another is picked.
    if (watched != nullptr && watched->isDead) {
        return;
    }
    // Further off from a grown enemy, so that it keeps its size on the screen, and from any enemy that would
    // be too large for the frame.
    float away = std::max(1.0f, trfTargetDemo->localScale().x);
    const float pixels = static_cast<float>(mainCamera->pixelHeight());
    if (demoFrame.height > 0 && pixels > 0) {
        // Half the height the camera sees at the distance of kDemoOffset.
        const float halfView =
            kDemoOffset.magnitude() * std::tan(mainCamera->fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float drawnHeight = kDemoReach / halfView * pixels;  // at kDemoOffset, at the first size
        // Only ever moves the camera back. If kDemoReach were 2, halfView 8 and the screen 1600
        // pixels high, the enemy would be drawn 400 high; a frame of 200 then doubles the
        // distance, and an enemy at scale 3 makes it six times.
        away *= std::max(1.0f, drawnHeight / demoFrame.height);
    }
    mainCameraTransform->SetPosition(trfTargetDemo->position() + kDemoOffset * away);
    mainCameraTransform->LookAt(trfTargetDemo->localPosition(), Vector3::up);
}

}  // namespace bumpfall
