#include "match/EdgeWarning.h"

#include <algorithm>
#include <cmath>

#include "match/FighterRules.h"
#include "match/Infomation.h"
#include "match/KnockOutCallout.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace bumpfall {

namespace {

constexpr float kSmoothing = 0.25f;   // share of a frame's movement taken into the speed
constexpr float kLeastSpeed = 0.3f;   // world units per second; slower is standing
constexpr float kRayStart = 1;        // above the cat's centre, times its scale
constexpr float kRayLength = 2.5f;    // times its scale: to under the floor; what lies below it is air
constexpr float kHeadHeight = 1.05f;  // world units above the centre of a cat of scale 1
constexpr float kPulsePerSecond = 3;

}  // namespace

bool EdgeWarning::IsShown() const {
    return goWarning != nullptr && goWarning->activeSelf();
}

bool EdgeWarning::IsRunning() const {
    return player != nullptr && player->activeInHierarchy() && sceneController != nullptr &&
           sceneController->isPlay && !sceneController->isGameOver && !sceneController->isWin &&
           !sceneController->isDemo && !sceneController->IsReturningToGuideStart();
}

float EdgeWarning::DashLeft() const {
    const Infomation* fighter = player->GetComponent<Infomation>();
    return fighter != nullptr && fighter->activeSkill ? std::max(0.0f, fighter->timeActiveSkill) : 0;
}

float EdgeWarning::LookAhead(const Vector3& v, float dashLeft) const {
    const Transform& cat = player->transform();
    const float scale = cat.localScale().y;
    // A dash carries the cat at the dash's speed for the rest of it, then at the speed it ran before.
    const float speed = dashLeft > 0 ? runSpeed : v.magnitude();
    const Vector3 heading = v.normalized();
    const float dashGain = std::max(0.0f, kDashSpeed - speed);
    for (float t = kLookStep; t <= kLeadSeconds + 1e-4f; t += kLookStep) {
        const float travel = speed * t + dashGain * std::min(t, dashLeft);
        const Vector3 ahead = cat.position() + heading * travel + Vector3(0, kRayStart * scale, 0);
        RaycastHit hit;
        if (!Physics::Raycast(ahead, Vector3::down, hit, kRayLength * scale) ||
            hit.collider->gameObject().CompareTag("destroyenemy") ||
            hit.collider->gameObject().CompareTag("dead")) {
            return t;
        }
    }
    return kLeadSeconds + kLookStep;
}

void EdgeWarning::LateUpdate() {
    const bool running = IsRunning();
    // In a match only a fall ends the running with the match over.
    if (wasRunning && !running && sceneController != nullptr && sceneController->isGameOver &&
        goFallSplash != nullptr && hasLastPosition) {
        goFallSplash->transform().SetPosition(lastPosition);
        goFallSplash->SetActive(false);
        goFallSplash->SetActive(true);
    }
    wasRunning = running;
    if (!running) {
        hasLastPosition = false;
        wasDashing = false;
        secondsToEdge = kLeadSeconds + kLookStep;
        if (IsShown()) {
            goWarning->SetActive(false);
        }
        return;
    }
    const Vector3 position = player->transform().position();
    const float dt = Time::deltaTime();
    if (hasLastPosition && dt > 0) {
        Vector3 moved = (position - lastPosition) / dt;
        moved.y = 0;
        velocity = velocity + (moved - velocity) * kSmoothing;
    }
    lastPosition = position;
    hasLastPosition = true;
    // The smoothed speed would trail a dash's rise and fall by a few frames, which read as a late
    // warning as the dash begins and a false one once it is over: a dash is looked ahead for as such.
    const float dashLeft = DashLeft();
    if (dashLeft > 0 && !wasDashing) {
        runSpeed = velocity.magnitude();
    } else if (dashLeft <= 0 && wasDashing) {
        velocity = velocity.normalized() * runSpeed;
    }
    wasDashing = dashLeft > 0;
    secondsToEdge =
        velocity.magnitude() < kLeastSpeed ? kLeadSeconds + kLookStep : LookAhead(velocity, dashLeft);

    const bool warn = secondsToEdge <= kLeadSeconds;
    if (goWarning == nullptr) {
        return;
    }
    if (warn != IsShown()) {
        goWarning->SetActive(warn);
        age = 0;
    }
    if (warn) {
        if (txtWarning != nullptr) {
            txtWarning->text = sceneController->isGuide ? kGuideText : kMatchText;
        }
        age += Time::unscaledDeltaTime();
        Place();
    }
}

void EdgeWarning::Place() {
    Camera* camera = Camera::main();
    if (camera == nullptr) {
        return;
    }
    const Transform& cat = player->transform();
    const Vector3 above = cat.position() + Vector3(0, kHeadHeight * cat.localScale().y, 0);
    const Vector3 screen = camera->WorldToScreenPoint(above);
    const float height = static_cast<float>(camera->pixelHeight());
    float y = std::clamp(screen.y, height * 0.2f, height * 0.8f);
    if (knockOutCallout != nullptr && knockOutCallout->IsShown()) {
        const float canvasScale = transform().lossyScale().y;
        y = std::min(y,
                     knockOutCallout->goCallout->transform().position().y - calloutClearance * canvasScale);
    }
    goWarning->transform().SetPosition(Vector3(screen.x, y, 0));
    const float pulse = 1 + 0.12f * std::sin(age * kPulsePerSecond * 2 * 3.14159265f);
    goWarning->transform().SetLocalScale(Vector3(pulse, pulse, 1));
}

}  // namespace bumpfall
