/*
 * Turns the model by the current spin speed, damps that speed and then reads the frame's pointer
 * events, so a swipe shows from the next update on. A press sets the reference point, and
 * CheckSwipe measures later positions against it and adds to the speed.
 */
#include "inventory/RotateShowCase.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "progression/SkinManager.h"

namespace bumpfall {

namespace {

constexpr float kMaxAccel = 1000;  // degrees per second

}  // namespace

void RotateShowCase::OnEnable() {
    if (isAutoSetSkin && SkinManager::Instance != nullptr) {
        SkinManager::Instance->ApplyCharacterSkin(transform(), SkinManager::Instance->GetPlayerSkin());
    }
    // Stops a spin left over from the last showing.
    accel = 0;
    isPressed = false;
}

void RotateShowCase::Update() {
    const float dt = Time::deltaTime();
    Transform& trf = transform();
    trf.SetLocalRotation(trf.localRotation() * Quaternion::AngleAxis(accel * dt, Vector3::up));

    if (accel > 1 || accel < -1) {
        // The loss is proportional to the speed: at 100 degrees per second, a 0.02 s frame and
        // factor 0.4 it is 0.8. Such a decay would not reach zero by itself, so speeds within 1 of
        // zero are cut to 0.
        accel -= dt * accel * factorRotateForce;
    } else {
        accel = 0;
    }

    for (const PointerSample& touch : Input::Instance().PointerEvents()) {
        if (touch.button != PointerButton::Left) {
            continue;
        }
        switch (touch.phase) {
            case PointerPhase::Down: {
                isPressed = true;
                fingerUp = fingerDown = touch.position;
                RaycastHit hit;
                if (cam != nullptr) {
                    const Ray ray = cam->ScreenPointToRay(touch.position);
                    if (Physics::Raycast(ray.origin, ray.direction, hit)) {
                        isStartRotate = true;
                    }
                }
                break;
            }
            case PointerPhase::Move:
                // A mouse reports moves while hovering too; only a pressed pointer swipes.
                if (isPressed && (!isTriggerByCollider || isStartRotate) && !detectSwipeOnlyAfterRelease) {
                    fingerDown = touch.position;
                    CheckSwipe();
                }
                break;
            case PointerPhase::Up:
                if (isPressed && (!isTriggerByCollider || isStartRotate)) {
                    fingerDown = touch.position;
                    // Counts the distance since the last reference point; with
                    // detectSwipeOnlyAfterRelease that is the whole press.
                    CheckSwipe();
                    isStartRotate = false;
                }
                isPressed = false;
                break;
        }
    }
}

void RotateShowCase::CheckSwipe() {
    const float dx = fingerDown.x - fingerUp.x;
    if (std::abs(dx) <= SWIPE_THRESHOLD) {
        return;
    }
    // The sign is reversed: a 30 pixel swipe to the right takes a resting model to -30 degrees per
    // second.
    accel = std::clamp(accel - dx, -kMaxAccel, kMaxAccel);
    // Moving the reference keeps the same distance from counting twice. Below the threshold it
    // stays put, so small moves add up.
    fingerUp = fingerDown;
}

}  // namespace bumpfall
