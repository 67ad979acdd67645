#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace bumpfall {

// Records the average frame rate of a match for the game-over event.
class FPS : public Component {
public:
    enum class DisplayFPS : std::int32_t { YES = 0, NO = 1 };

    float deltaTime = 0;  // smoothed frame time, seconds
    Color textColor{1, 1, 1, 1};
    DisplayFPS displayFPS = DisplayFPS::NO;
    float sumFPS = 0;
    std::int32_t nSample = 0;
    bool isRecordingFPS = false;

    void Awake() override;
    void Update() override;
    // The debug label over the screen's top left corner, while displayFPS is YES.
    void OnGUI() override;

    void StartRecordFPS();
    void StopRecordFPS() { isRecordingFPS = false; }
    std::int32_t GetAverageFPS() const;
    float GetFPS() const;
};

}  // namespace bumpfall
