#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/system/Vibration.h"

namespace bumpfall {

// Holds the haptic device open for the engine's life. Windowed runs add it; headless runs do not,
// so their requests are only recorded.
class VibrationSystem : public EngineSystem {
public:
    VibrationSystem() { Vibration::Open(); }
    ~VibrationSystem() override { Vibration::Close(); }
    VibrationSystem(const VibrationSystem&) = delete;
    VibrationSystem& operator=(const VibrationSystem&) = delete;
};

}  // namespace bumpfall
