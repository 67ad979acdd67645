#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Turns its object about z for as long as it is active (a loading spinner). Real time.
class SpinForever : public Component {
public:
    float degreesPerSecond = -300;  // negative turns clockwise

    void Update() override;

private:
    float angle = 0;
};

// Pulses its object's scale between minScale and 1 for as long as it is active (a twinkling star).
// Real time.
class Twinkle : public Component {
public:
    float period = 1.2f;  // seconds per pulse
    float phase = 0;      // share of a period, 0 to 1
    float minScale = 0.3f;

    void Update() override;
};

}  // namespace bumpfall
