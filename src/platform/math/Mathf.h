#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace bumpfall {

// Scalar helpers with the engine's conventions: angles in degrees unless a name says radians.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Shortest signed difference between two angles, in [-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards `target`; `currentVelocity` carries state between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static bool Approximately(float a, float b);
    // Wraps `t` into [0, length).
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    // Halves round to the even integer.
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
};

}  // namespace bumpfall
