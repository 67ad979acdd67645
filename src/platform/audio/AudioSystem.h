#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/EngineSystem.h"

namespace bumpfall {

// Holds the sound output open for the engine's life. Windowed runs add it; headless runs do not,
// so they never open a device.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioDeviceDef& def = {}) { AudioDevice::Open(def); }
    ~AudioSystem() override { AudioDevice::Close(); }
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
};

}  // namespace bumpfall
