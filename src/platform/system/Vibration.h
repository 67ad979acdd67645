#pragma once

namespace bumpfall {

// The device's vibration. A windowed run opens the first haptic device that can rumble (a phone's
// vibrator, a game pad) through SDL; without one (the desktop, headless runs) a request is recorded
// and logged. Every request is counted in the current engine, so tests can see it either way. Main
// thread only.
class Vibration {
public:
    static constexpr float kStrength = 0.8f;        // 0 to 1
    static constexpr unsigned kMilliseconds = 400;  // one vibration

    Vibration() = delete;

    // Opens the haptic device; answers whether there is one.
    static bool Open();
    static void Close();

    // Vibrates the device once.
    static void Vibrate();
    // Requests since start or since the last ResetRecord().
    static int requestCount();
    static void ResetRecord();
};

}  // namespace bumpfall
