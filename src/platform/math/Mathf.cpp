/*
 * Interpolates, steps and wraps floats and angles in degrees. The angle functions reduce a
 * difference to the shortest signed turn through Repeat and DeltaAngle, then step or blend
 * linearly, so results may lie outside one turn. The only state between calls is the velocity
 * SmoothDamp's caller keeps.
 */
#include "platform/math/Mathf.h"

namespace bumpfall {

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Strict bounds keep a negative maxDelta from snapping; it steps away from the target instead.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x by a polynomial, so decay stays stable for long frames.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target caps the speed near maxSpeed.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

bool Mathf::Approximately(float a, float b) {
    // The tiny absolute floor lets two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    // Floor wraps negatives upwards: -30 with length 360 gives 330. Rounding can yield length
    // itself for a tiny negative t.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - 1 = 2, on the way back down.
    return length - std::fabs(t - length);
}

}  // namespace bumpfall
