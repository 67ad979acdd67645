#pragma once

#include <string>
#include <vector>

#include "sounds/Instruments.h"
#include "sounds/Synth.h"

namespace bumpfall::synth {

// One line of a song. The pattern is a list of steps separated by spaces ("|" may mark bars):
//   a note "C5", "F#4", "Bb3", or a chord "C4+E4+G4"  starts a note one step long;
//   "-" holds the note before it one more step; "." rests;
//   "x" strikes a drum, "o" strikes it softly; a run such as "x..ox..." is one step per letter.
// The pattern repeats to fill the song.
struct Part {
    Instrument instrument = Instrument::Lead;
    std::string pattern;
    int stepsPerBeat = 2;
    float gain = 1.0f;
};

struct Song {
    std::string name;
    float bpm = 120.0f;
    int beatsPerBar = 4;
    int bars = 8;
    float swing = 0.0f;  // 0 to 0.5: how far the off-beat eighth is pushed late, in beats
    std::vector<Part> parts;
};

// The song as one seamless loop: exactly bars * beatsPerBar beats, notes ringing past the end
// carried over to the start. Throws std::invalid_argument on a malformed pattern.
Buffer RenderSong(const Song& song);

// Seconds in one loop of the song.
float LoopSeconds(const Song& song);

}  // namespace bumpfall::synth
