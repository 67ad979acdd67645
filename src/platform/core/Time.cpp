/*
 * Advances the engine's clocks and answers queries about them. BeginFrame moves the game and
 * unscaled clocks on by one frame; the static getters read the current engine's state, and two of
 * them switch to the fixed clock during a fixed step. Sums are kept as doubles and narrowed to
 * float on return.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bumpfall {

void TimeState::BeginFrame(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    ++frameCount;
    unscaledDeltaTime = unscaledDelta;
    unscaledTime += unscaledDelta;
    // With a cap of 1/3 and a scale of 0.5, a frame of 0.6 s adds 0.6 to unscaled time but about
    // 0.167 to game time.
    deltaTime = std::min(unscaledDelta, maximumDeltaTime) * timeScale;
    time += deltaTime;
}

namespace {
TimeState& Clock() {
    return Engine::Current().time();
}
}  // namespace

float Time::time() {
    const TimeState& t = Clock();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(Clock().fixedTime);
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Takes effect at the next BeginFrame; this frame's delta is already set.
    Clock().timeScale = std::max(0.0f, scale);
}
int Time::frameCount() {
    return Clock().frameCount;
}
float Time::realtimeSinceStartup() {
    // Reads the clock afresh, so the result moves on within a frame.
    const auto elapsed = std::chrono::steady_clock::now() - Clock().startup;
    return std::chrono::duration<float>(elapsed).count();
}
int Time::targetFrameRate() {
    return Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Clock().targetFrameRate = framesPerSecond;
}
float Time::maximumDeltaTime() {
    return Clock().maximumDeltaTime;
}

}  // namespace bumpfall
