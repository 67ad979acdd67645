/*
 * Smooths the unscaled frame time and derives a frame rate from it, which Update also sums into an
 * average while recording is on.
 */
#include "match/FPS.h"

#include "platform/core/Time.h"

namespace bumpfall {

void FPS::Awake() {
    if (Time::targetFrameRate() <= 59) {
        Time::SetTargetFrameRate(60);
    }
}

void FPS::Update() {
    // Moves a tenth of the way to the newest frame time: 0.020 s followed by a 0.030 s frame gives
    // 0.021 s.
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (isRecordingFPS) {
        sumFPS += GetFPS();
        nSample += 1;
    }
}

void FPS::StartRecordFPS() {
    sumFPS = 0;
    nSample = 0;
    isRecordingFPS = true;
}

std::int32_t FPS::GetAverageFPS() const {
    if (nSample == 0) {
        return 0;
    }
    return static_cast<std::int32_t>(sumFPS / static_cast<float>(nSample));
}

float FPS::GetFPS() const {
    // The lower bound keeps a zero or tiny frame time from producing a huge rate; 0.02 s gives 50.
    return deltaTime < 1.0f / 300 ? 60 : 1 / deltaTime;
}

}  // namespace bumpfall
