#pragma once

#include "audio/SoundFX.h"
#include "sounds/Synth.h"

namespace bumpfall {

// The effect as mono samples at synth::kSampleRate, before normalization. Deterministic.
synth::Buffer RenderSoundEffect(SoundFX effect);

}  // namespace bumpfall
