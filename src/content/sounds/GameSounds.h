#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bumpfall {

class AudioController;

// The ten effects, indexed by SoundFX.
std::vector<std::shared_ptr<const AudioClip>> BuildSoundEffectClips();

// The match music, one looping clip per song. Each song is rendered on its first use.
std::vector<std::shared_ptr<const AudioClip>> BuildMusicClips();

// Gives the controller the game's clips: the effects made now, the music made on first play.
void LoadGameSounds(AudioController& controller);

}  // namespace bumpfall
