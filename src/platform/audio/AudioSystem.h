#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/core/EngineSystem.h"

namespace bumpfall {

// Holds the sound output open for the engine's life. Windowed runs add it; headless runs do not,
// so they never open a device. With `Opening::Background` the output opens on a worker thread and
// is ready a few frames later (sounds asked for before then are not heard).
class AudioSystem : public EngineSystem {
public:
    enum class Opening { Now, Background };

    explicit AudioSystem(const AudioDeviceDef& def = {}, Opening opening = Opening::Now) {
        if (opening == Opening::Background) {
            AudioDevice::OpenInBackground(def);
        } else {
            AudioDevice::Open(def);
        }
    }
    ~AudioSystem() override { AudioDevice::Close(); }
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void OnFrameStart() override { AudioDevice::Poll(); }
};

}  // namespace bumpfall
