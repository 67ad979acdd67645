/*
 * Drives two small looping animations from unscaled time, so they keep moving while the game is
 * paused.
 */
#include "ui/UiMotion.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace bumpfall {

void SpinForever::Update() {
    angle = std::fmod(angle + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    transform().SetLocalEulerAngles({0, 0, angle});
}

void Twinkle::Update() {
    constexpr float kTau = 6.2831853f;
    const float wave = 0.5f + 0.5f * std::sin(kTau * (Time::unscaledTime() / period + phase));
    // Squaring keeps the star small for longer: a wave of 0.5 gives 0.3 + 0.7 * 0.25 = 0.475
    // instead of 0.65.
    const float scale = minScale + (1 - minScale) * wave * wave;
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace bumpfall
