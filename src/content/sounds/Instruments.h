#pragma once

#include "sounds/Synth.h"

namespace bumpfall::synth {

enum class Instrument { Lead, Pluck, Marimba, Bass, Stab, Pad, Kick, Snare, HiHat, Clap };

// Whether the instrument ignores pitch (a drum).
bool IsDrum(Instrument instrument);

// One note held for `held` seconds, from its onset to silence; `velocity` 0 to 1. Drums ignore the note.
Buffer RenderNote(Instrument instrument, int midiNote, float held, float velocity);

}  // namespace bumpfall::synth
