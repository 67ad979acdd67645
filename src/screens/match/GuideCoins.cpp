/*
 * Runs the tutorial's coins from one counter: collected is both the number picked up and the index
 * of the coin on show. OnEnable starts again at the first coin, and each Update tests for a
 * pick-up, spins the current coin, places the arrow and decides on the steering hint. After the
 * last coin CurrentCoin returns null, which hides the arrow and the hint. IsRunning gates the
 * pick-up, the arrow and the hint, but not the spin.
 */
#include "match/GuideCoins.h"

#include <cmath>

#include "audio/AudioController.h"
#include "lobby/UIManager.h"
#include "match/SceneController.h"
#include "match/UIGuide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {

GameObject* GuideCoins::CurrentCoin() const {
    return collected < static_cast<int>(coins.size()) ? coins[static_cast<std::size_t>(collected)] : nullptr;
}

// A true result also promises that player is not null; Update and PointArrow use player on the
// strength of it.
bool GuideCoins::IsRunning() const {
    return sceneController != nullptr && sceneController->isGuide && sceneController->isPlay &&
           !sceneController->IsReturningToGuideStart() && player != nullptr && player->activeInHierarchy();
}

void GuideCoins::OnEnable() {
    collected = 0;
    for (std::size_t i = 0; i < coins.size(); ++i) {
        coins[i]->SetActive(i == 0);
    }
}

void GuideCoins::Update() {
    GameObject* coin = CurrentCoin();
    if (coin != nullptr && IsRunning()) {
        Vector3 apart = player->transform().position() - coin->transform().position();
        // Measured flat, so a difference in height does not count: 1.0 along x and 0.8 along z
        // make 1.28, which is within the radius.
        apart.y = 0;
        if (apart.magnitude() <= kPickUpRadius) {
            coin->SetActive(false);
            ++collected;
            if (AudioController::Instance != nullptr) {
                AudioController::Instance->PlayOneHit(SoundFX::FXGetCoin);
            }
            // Fetched again because the rest of this Update has to work on the next coin, or on
            // null after the last one; the old pointer would aim the arrow at a hidden coin.
            coin = CurrentCoin();
            if (coin != nullptr) {
                coin->SetActive(true);
            }
        }
    }
    // The angle keeps growing without a coin and carries over to the next one. A full turn takes 3
    // seconds.
    spin += kSpinPerSecond * Time::deltaTime();
    if (coin != nullptr) {
        coin->transform().SetLocalRotation(Quaternion::Euler(0, spin, 0));
    }
    PointArrow(coin);
    if (goSteerHint != nullptr) {
        const UIManager* ui = sceneController != nullptr ? sceneController->uiManager : nullptr;
        const bool steering =
            ui != nullptr && ui->joystickCanvas != nullptr && ui->joystickCanvas->activeSelf();
        const UIGuide* guide = ui != nullptr ? ui->uiGuide : nullptr;
        // One card at a time: the dash's step and the word after a fall come first, and once the dash's
        // step is done the next card is the final panel.
        const auto shown = [](const GameObject* card) { return card != nullptr && card->activeSelf(); };
        const bool otherCard = guide != nullptr && (shown(guide->goFellHint) || shown(guide->goStep2) ||
                                                    guide->IsCompletePending());
        const bool hint = coin != nullptr && IsRunning() && steering && !otherCard;
        if (goSteerHint->activeSelf() != hint) {
            goSteerHint->SetActive(hint);
        }
        if (hint) {
            KeepCoinInSight(coin);
        }
    }
}

// Projects the coin's lowest and highest points to the screen and moves the hint to its other
// place when either lies under it.
void GuideCoins::KeepCoinInSight(const GameObject* coin) {
    RectTransform* card = goSteerHint->GetComponent<RectTransform>();
    const Camera* camera = Camera::main();
    if (card == nullptr || camera == nullptr) {
        return;
    }
    const Vector3 centre = coin->transform().position();
    for (const float rim : {-coinRadius, coinRadius}) {
        const Vector3 seen = camera->WorldToScreenPoint(centre + Vector3(0, rim, 0));
        // A point behind the camera can still project to screen coordinates, so only positive
        // depth counts.
        if (seen.z > 0 && card->ContainsScreenPoint(Vector2(seen.x, seen.y))) {
            // Switches between 0 and 1. The return below keeps it to one switch per call; if both
            // points were covered, a second switch would put the hint back.
            steerHintPlace = 1 - steerHintPlace;
            card->anchorMin = card->anchorMax = steerHintPlaces[steerHintPlace];
            return;
        }
    }
}

void GuideCoins::PointArrow(const GameObject* coin) {
    if (goArrow == nullptr) {
        return;
    }
    const bool shown = coin != nullptr && IsRunning();
    if (goArrow->activeSelf() != shown) {
        goArrow->SetActive(shown);
    }
    if (!shown) {
        return;
    }
    const Vector3 cat = player->transform().position();
    Vector3 towards = coin->transform().position() - cat;
    towards.y = 0;
    // Almost on top of the coin there is no usable direction, so the arrow keeps its last position
    // and rotation.
    if (towards.magnitude() < 1e-3f) {
        return;
    }
    towards = towards.normalized();
    goArrow->transform().SetPosition(
        Vector3(cat.x + towards.x * kArrowDistance, groundHeight, cat.z + towards.z * kArrowDistance));
    // With x as the first argument the angle is a yaw from the +z axis: a coin straight along +x
    // gives 90 degrees.
    goArrow->transform().SetRotation(
        Quaternion::Euler(0, std::atan2(towards.x, towards.z) * Mathf::Rad2Deg, 0));
}

}  // namespace bumpfall
