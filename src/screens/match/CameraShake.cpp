#include "match/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "match/FighterRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace bumpfall {

namespace {

constexpr float kMaxOffset = 0.22f;  // world units at full strength
constexpr float kDecay = 2.2f;       // strength lost per second: a full shake lasts under half a second
constexpr float kNudge = 0.4f;       // strength of a bump between two fresh fighters

}  // namespace

float CameraShake::BumpStrength(float attackPower) {
    const float over = (attackPower - kBaseAttackPower) / (kDashAttackPower - kBaseAttackPower);
    return std::clamp(kNudge + (1 - kNudge) * over, 0.0f, 1.0f);
}

void CameraShake::Kick(float strength) {
    trauma = std::max(trauma, std::clamp(strength, 0.0f, 1.0f));
}

void CameraShake::Update() {
    if (camera == nullptr) {
        return;
    }
    // Real time: a pause of the game clock leaves no shake frozen on screen.
    const float dt = Time::unscaledDeltaTime();
    trauma = std::max(0.0f, trauma - kDecay * dt);
    elapsed += dt;
    if (trauma <= 0) {
        camera->viewOffset = Vector3::zero;
        return;
    }
    // Two sines per axis at unrelated rates: a jolt that reads as noise, with no random draw.
    const float amount = kMaxOffset * trauma * trauma;
    const float x = std::sin(elapsed * 61.0f) * 0.6f + std::sin(elapsed * 37.0f + 1.7f) * 0.4f;
    const float y = std::sin(elapsed * 53.0f + 0.9f) * 0.6f + std::sin(elapsed * 29.0f + 2.3f) * 0.4f;
    const Transform& view = camera->transform();
    camera->viewOffset = (view.right() * x + view.up() * y) * amount;
}

void CameraShake::OnDisable() {
    trauma = 0;
    if (camera != nullptr) {
        camera->viewOffset = Vector3::zero;
    }
}

}  // namespace bumpfall
