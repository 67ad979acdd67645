#pragma once

#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"

namespace bumpfall {

// A clip converted to the open device's format. Internal to platform/audio.
struct AudioClip::DeviceCopy {
    Mix_Chunk* chunk = nullptr;
    int generation = 0;  // AudioDevice::Generation() it was made for

    // Frees the chunk, halting any channel still playing it.
    ~DeviceCopy() { Mix_FreeChunk(chunk); }
};

}  // namespace bumpfall
