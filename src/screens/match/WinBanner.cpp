/*
 * Shows a banner for a set time with a pop, a gentle sway and repeated confetti. Show resets the
 * clock and Update advances it, drawing the scale and tilt from the age alone. A negative age
 * means nothing is running.
 */
#include "match/WinBanner.h"

#include <cmath>

#include "match/KnockOutCallout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace bumpfall {

namespace {

constexpr float kPopSeconds = 0.45f;

// Grows with a springy overshoot, then breathes gently.
float BannerScale(float age) {
    if (age < kPopSeconds) {
        const float t = age / kPopSeconds;
        // Starts at 0, peaks near 1.18 after about 0.16 seconds and ends the pop at about 0.996,
        // close to the 1 where the breathing begins.
        return 1 - std::cos(t * 7.5f) * std::exp(-t * 4.5f);
    }
    return 1 + 0.03f * std::sin((age - kPopSeconds) * 5.0f);
}

}  // namespace

void WinBanner::Show(float seconds) {
    if (goBanner == nullptr) {
        return;
    }
    if (knockOutCallout != nullptr) {
        knockOutCallout->Hide();
    }
    age = 0;
    showSeconds = seconds;
    thrown = 0;
    goBanner->SetActive(true);
    goBanner->transform().SetLocalScale(Vector3(0, 0, 1));
}

bool WinBanner::IsShown() const {
    return goBanner != nullptr && goBanner->activeSelf();
}

void WinBanner::Update() {
    if (age < 0 || goBanner == nullptr) {
        return;
    }
    age += Time::deltaTime();
    if (age >= showSeconds) {
        age = -1;
        goBanner->SetActive(false);
        return;
    }
    const float scale = BannerScale(age);
    goBanner->transform().SetLocalScale(Vector3(scale, scale, 1));
    goBanner->transform().SetLocalRotation(Quaternion::Euler(0, 0, 2.5f * std::sin(age * 2.2f)));
    // The first throw comes at once, since thrown is 0, and the next when age reaches one
    // kConfettiEvery.
    if (age >= static_cast<float>(thrown) * kConfettiEvery) {
        ThrowConfetti();
    }
}

void WinBanner::ThrowConfetti() {
    // Counted even when no effect is free, so the schedule moves on.
    ++thrown;
    if (celebration == nullptr) {
        return;
    }
    // Every effect of the group, in turn: picking one at random would draw on the match's random source.
    Transform& group = celebration->transform();
    for (int i = 0; i < group.childCount(); ++i) {
        GameObject& effect = group.GetChild(i)->gameObject();
        if (!effect.activeSelf()) {
            effect.SetActive(true);
            return;
        }
    }
}

}  // namespace bumpfall
