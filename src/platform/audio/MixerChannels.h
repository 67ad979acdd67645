#pragma once

#include <vector>

namespace bumpfall {

// Hands out SDL_mixer channels to audio sources, each source keeping its own so that stopping one
// never cuts another's sound. Internal to platform/audio.
class MixerChannels {
public:
    // Reserves `count` channels of the open device; answers their indices.
    static std::vector<int> Acquire(int count);
    // Halts the channels and makes them available again.
    static void Release(const std::vector<int>& channels);
    // Forgets every channel: the device was opened or closed.
    static void Reset();
};

}  // namespace bumpfall
