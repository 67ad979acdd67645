#pragma once

#include <chrono>

namespace bumpfall {

// The clocks of the frame loop, owned by the engine. Seconds throughout; game time is scaled by
// timeScale, unscaled time follows the frame deltas the loop was given.
struct TimeState {
    double time = 0.0;          // game time at the start of this frame
    double unscaledTime = 0.0;  // sum of the (uncapped) frame deltas
    double fixedTime = 0.0;     // game time of the last fixed step
    float deltaTime = 0.0f;     // this frame's game delta: capped at maximumDeltaTime, then scaled
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int frameCount = 0;        // frames begun; 1 during the first frame
    int targetFrameRate = -1;  // frames per second the real-time loop aims for; -1 = as fast as it can
    bool inFixedStep = false;
    std::chrono::steady_clock::time_point startup = std::chrono::steady_clock::now();

    // Advances the clocks for a frame whose real duration was `unscaledDelta` seconds.
    void BeginFrame(float unscaledDelta);
};

// The current engine's clocks. Inside FixedUpdate and the physics step, time() and deltaTime()
// report the fixed clock, as the fixed-step code expects.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static float timeScale();
    // Clamped at 0 (a paused game).
    static void SetTimeScale(float scale);
    static int frameCount();
    // Wall-clock seconds since the engine started.
    static float realtimeSinceStartup();
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static float maximumDeltaTime();
};

}  // namespace bumpfall
