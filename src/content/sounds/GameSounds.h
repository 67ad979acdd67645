#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bumpfall {

// The ten effects, indexed by SoundFX.
std::vector<std::shared_ptr<const AudioClip>> BuildSoundEffectClips();

// The match music, one looping clip per song. Each song is rendered on its first use.
std::vector<std::shared_ptr<const AudioClip>> BuildMusicClips();

}  // namespace bumpfall
