#pragma once

#include <vector>

#include "sounds/Sequencer.h"

namespace bumpfall {

// The match music: cheerful loops, each a few bars long.
std::vector<synth::Song> MusicSongs();

}  // namespace bumpfall
