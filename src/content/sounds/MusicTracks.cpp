/*
 * Defines the match songs as plain data: a tempo and a list of parts, each with an instrument, a
 * text pattern and a gain. MusicSongs gathers them, and synth::RenderSong is what parses the
 * patterns. No song sets bars or beatsPerBar, so each runs for the default 8 bars of 4 beats, 32
 * beats in all. A pattern's step count must therefore divide 32 times its stepsPerBeat, or
 * rendering throws; shorter patterns repeat to fill the loop.
 */
#include "sounds/MusicTracks.h"

#include <string>

namespace bumpfall {

namespace {

using synth::Instrument;
using synth::Part;
using synth::Song;

// Repeats `text` once per chord root, with "R" replaced by the root and "F" by its fifth, both
// written without an octave ("C", "F#", "Bb").
std::string PerChord(const std::vector<std::pair<std::string, std::string>>& chords,
                     const std::string& text) {
    // Every capital R or F in the text is a placeholder, so a literal F note can't be written
    // there. The octave digit after it is kept: with root "Bb", "R2" becomes "Bb2". With G and D,
    // "F2" becomes "D2", which lies below the root "G2".
    std::string out;
    for (const auto& [root, fifth] : chords) {
        for (char c : text) {
            if (c == 'R') {
                // The name goes straight to the output and is not scanned again, so a root of "F"
                // is not mistaken for the fifth.
                out += root;
            } else if (c == 'F') {
                out += fifth;
            } else {
                out += c;
            }
        }
        // The spaces keep the last step of one chord apart from the first of the next. The bar
        // mark adds no step, so the trailing one is harmless and more text can be appended.
        out += " | ";
    }
    return out;
}

Song BounceParty() {
    // The bass has six chords of 8 steps plus two bars written out, 64 steps, which is 32 beats at
    // 2 per beat. In those last bars "F2" is the real note F, because they don't pass through
    // PerChord. The 16-step drum patterns last one bar and play eight times. The loop takes 32 *
    // 60 / 124, about 15.5 s.
    return {
        .name = "Bounce Party",
        .bpm = 124.0f,
        .parts =
            {
                {.instrument = Instrument::Lead,
                 .pattern = "E5 - G5 - C6 - G5 E5 | D5 - G5 - B5 - A5 G5 | C5 - E5 - A5 - G5 E5 | "
                            "F5 - A5 - G5 F5 E5 D5 | E5 - G5 - C6 - D6 E6 | D6 - B5 - G5 - A5 B5 | "
                            "C6 - A5 F5 D5 - B4 D5 | C6 - G5 E5 C5 - . .",
                 .gain = 0.36f},
                {.instrument = Instrument::Bass,
                 .pattern = PerChord({{"C", "G"}, {"G", "D"}, {"A", "E"}, {"F", "C"}, {"C", "G"}, {"G", "D"}},
                                     "R2 - R3 . F2 . R3 R3") +
                            "F2 - F3 . G2 - G3 . | C3 - C4 . G2 . C3 .",
                 .gain = 0.4f},
                {.instrument = Instrument::Stab,
                 .pattern = ". C4+E4+G4 . C4+E4+G4 . C4+E4+G4 . C4+E4+G4 | . B3+D4+G4 . B3+D4+G4 . B3+D4+G4 "
                            ". B3+D4+G4 | "
                            ". C4+E4+A4 . C4+E4+A4 . C4+E4+A4 . C4+E4+A4 | . C4+F4+A4 . C4+F4+A4 . C4+F4+A4 "
                            ". C4+F4+A4 | "
                            ". C4+E4+G4 . C4+E4+G4 . C4+E4+G4 . C4+E4+G4 | . B3+D4+G4 . B3+D4+G4 . B3+D4+G4 "
                            ". B3+D4+G4 | "
                            ". C4+F4+A4 . C4+F4+A4 . B3+D4+G4 . B3+D4+G4 | . C4+E4+G4 . C4+E4+G4 . . . .",
                 .gain = 0.14f},
                {.instrument = Instrument::Kick,
                 .pattern = "x...x...x...x...",
                 .stepsPerBeat = 4,
                 .gain = 0.55f},
                {.instrument = Instrument::Clap,
                 .pattern = "....x.......x...",
                 .stepsPerBeat = 4,
                 .gain = 1.0f},
                {.instrument = Instrument::HiHat,
                 .pattern = "o.x.o.x.o.x.o.xx",
                 .stepsPerBeat = 4,
                 .gain = 0.3f},
            },
    };
}

Song JellyRun() {
    // The swing of 0.1 moves the eighth at beat 0.5 to 0.6, about 0.04 s late at this tempo. It
    // applies to every part, so the drums and the tune stay together. Sixteenths shift too: 0.25
    // becomes 0.3 and 0.75 becomes 0.8. The bass and stab patterns cover four bars and play twice
    // under the eight-bar tune, so their chords must change together.
    return {
        .name = "Jelly Run",
        .bpm = 140.0f,
        .swing = 0.1f,
        .parts =
            {
                {.instrument = Instrument::Pluck,
                 .pattern = "A5 C6 A5 F5 G5 A5 - . | F5 A5 F5 D5 E5 F5 - . | D5 F5 Bb5 A5 G5 F5 G5 A5 | "
                            "G5 - E5 - C5 - . . | A5 C6 A5 F5 C6 D6 C6 A5 | F5 A5 D6 C6 A5 F5 D5 F5 | "
                            "Bb5 - A5 - G5 - F5 E5 | E5 F5 G5 - C6 - . .",
                 .gain = 0.6f},
                {.instrument = Instrument::Bass,
                 .pattern =
                     PerChord({{"F", "C"}, {"D", "A"}, {"Bb", "F"}, {"C", "G"}}, "R2 . R3 F2 R2 . F2 R3"),
                 .gain = 0.4f},
                {.instrument = Instrument::Stab,
                 .pattern = ". . A4+C5+F5 . . . A4+C5+F5 . | . . A4+D5+F5 . . . A4+D5+F5 . | "
                            ". . Bb4+D5+F5 . . . Bb4+D5+F5 . | . . G4+C5+E5 . . . G4+C5+E5 .",
                 .gain = 0.14f},
                {.instrument = Instrument::Kick,
                 .pattern = "x.....x.x.......",
                 .stepsPerBeat = 4,
                 .gain = 0.55f},
                {.instrument = Instrument::Snare,
                 .pattern = "....x.......x..o",
                 .stepsPerBeat = 4,
                 .gain = 0.8f},
                {.instrument = Instrument::HiHat,
                 .pattern = "x.x.x.x.x.x.x.x.",
                 .stepsPerBeat = 4,
                 .gain = 0.28f},
            },
    };
}

Song SunnyArena() {
    // The pad counts one step per beat, so a chord and three "-" last a whole bar: 4 * 60 / 112,
    // about 2.1 s. Its 16 steps play twice, in line with the four chords of the bass. Changing the
    // harmony means editing both, and checking the marimba line over them.
    return {
        .name = "Sunny Arena",
        .bpm = 112.0f,
        .parts =
            {
                {.instrument = Instrument::Marimba,
                 .pattern = "B5 D6 G6 D6 B5 D6 A5 B5 | G5 B5 E6 B5 G5 B5 F#5 G5 | E5 G5 C6 G5 E5 G5 D6 C6 | "
                            "D6 C6 A5 F#5 A5 - D5 . | B5 D6 G6 A6 B6 A6 G6 D6 | E6 D6 B5 G5 E5 G5 B5 E6 | "
                            "C6 E6 D6 C6 B5 A5 G5 A5 | F#5 - A5 - D6 - . .",
                 .gain = 0.5f},
                {.instrument = Instrument::Pad,
                 .pattern = "G3+B3+D4 - - - | E3+G3+B3 - - - | E3+G3+C4 - - - | F#3+A3+D4 - - -",
                 .stepsPerBeat = 1,
                 .gain = 0.11f},
                {.instrument = Instrument::Bass,
                 .pattern = PerChord({{"G", "D"}, {"E", "B"}, {"C", "G"}, {"D", "A"}}, "R2 - . R2 F2 - R3 ."),
                 .gain = 0.4f},
                {.instrument = Instrument::Kick,
                 .pattern = "x.......x.x.....",
                 .stepsPerBeat = 4,
                 .gain = 0.5f},
                {.instrument = Instrument::Clap,
                 .pattern = "....x.......x...",
                 .stepsPerBeat = 4,
                 .gain = 0.9f},
                {.instrument = Instrument::HiHat,
                 .pattern = "..x...x...x...xo",
                 .stepsPerBeat = 4,
                 .gain = 0.3f},
            },
    };
}

}  // namespace

// Builds the songs afresh on each call, in this order. Their names also appear in RenderSong's
// error about pattern length.
std::vector<synth::Song> MusicSongs() {
    return {BounceParty(), JellyRun(), SunnyArena()};
}

}  // namespace bumpfall
