/*
 * Smooths the frame time on every update and, while recording, sums the rate derived from it, so
 * the average is one of smoothed rates.
 */
#include "match/FPS.h"

#include <cstdio>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Overlay.h"

namespace bumpfall {

void FPS::Awake() {
    if (Time::targetFrameRate() <= 59) {
        Time::SetTargetFrameRate(60);
    }
}

void FPS::Update() {
    // Moves a tenth of the way to the newest frame time: from 0.020, a frame of 0.030 gives 0.021.
    // Unscaled time keeps slow motion or a pause out of it.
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

void FPS::OnGUI() {
    if (displayFPS != DisplayFPS::YES) {
        return;
    }
    const int h = Screen::height() * 2 / 100;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime * 1000),
                  static_cast<double>(GetFPS()));
    OverlayLabel label;
    label.width = static_cast<float>(Screen::width());
    label.height = static_cast<float>(h);
    label.fontSize = h;
    label.anchor = TextAnchor::UpperLeft;
    label.color = textColor;
    label.text = text;
    Overlay::Instance().Label(label);
}

float FPS::GetFPS() const {
    // deltaTime starts at 0, so very small values report 60 instead of dividing by zero or giving
    // a huge rate.
    return deltaTime < 1.0f / 300 ? 60 : 1 / deltaTime;
}

}  // namespace bumpfall
