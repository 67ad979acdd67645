/*
 * Turns a song's text patterns into one loop of samples. ParsePattern reads each part into steps;
 * RenderSong walks them across the whole song, joins held steps to their note, swings the onsets
 * and mixes in rendered notes. A cache local to one RenderSong call lets recurring notes share a
 * buffer. Sound that rings past the end is added back at the start, which is what makes the loop
 * seamless.
 */
#include "sounds/Sequencer.h"

#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace bumpfall::synth {

namespace {

struct Step {
    enum class Kind { Rest, Hold, Strike };
    Kind kind = Kind::Rest;
    // Empty for rests, holds and drum strikes, so RenderSong's loop over the notes does nothing
    // for them.
    std::vector<int> notes{};  // for a melodic strike
    float velocity = 1.0f;
};

// "C5" → 72, "F#4" → 66, "Bb3" → 58.
int ParseNote(const std::string& text) {
    // Semitones above C. The octave is a single digit, and the result is 12 * (octave + 1) plus
    // the offset: "Bb3" gives 48 + 11 - 1.
    static const std::map<char, int> kOffsets{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    std::size_t at = 0;
    // An empty name, as between the signs of "C4++E4", looks up a character that isn't in the map
    // and is rejected like any other bad note.
    const auto letter = kOffsets.find(at < text.size() ? text[at] : '\0');
    if (letter == kOffsets.end()) {
        throw std::invalid_argument("bad note '" + text + "'");
    }
    int semitone = letter->second;
    ++at;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one character, the octave digit, must remain. The length is tested first so that the
    // digit is read only when it exists.
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
        throw std::invalid_argument("bad note '" + text + "'");
    }
    return 12 * (text[at] - '0' + 1) + semitone;
}

std::vector<Step> ParsePattern(const std::string& pattern, bool drum) {
    std::vector<Step> steps;
    std::istringstream in(pattern);
    std::string token;
    while (in >> token) {
        // A token made up of step symbols is a run with one step per character: "x..ox" gives
        // five. Anything else is one note or chord and gives a single step.
        if (token.find_first_not_of("xo.-|") == std::string::npos) {
            for (char c : token) {
                if (c == '|') {
                    continue;
                }
                if ((c == 'x' || c == 'o') && !drum) {
                    throw std::invalid_argument("drum strike in a melodic pattern: '" + token + "'");
                }
                Step step;
                step.kind = c == '.' ? Step::Kind::Rest : c == '-' ? Step::Kind::Hold : Step::Kind::Strike;
                step.velocity = c == 'o' ? 0.45f : 1.0f;
                steps.push_back(step);
            }
            continue;
        }
        if (drum) {
            throw std::invalid_argument("note in a drum pattern: '" + token + "'");
        }
        Step step{.kind = Step::Kind::Strike};
        std::istringstream chord(token);
        std::string note;
        // Each name between plus signs joins the same step: "C4+E4+G4" stores 60, 64 and 67.
        while (std::getline(chord, note, '+')) {
            step.notes.push_back(ParseNote(note));
        }
        steps.push_back(step);
    }
    return steps;
}

// Moves off-beat onsets late: within each beat, [0, 0.5] maps to [0, 0.5 + swing] and the rest after it.
double SwingBeats(double beats, double swing) {
    const double whole = std::floor(beats);
    const double fraction = beats - whole;
    // With a swing of 0.1 the split is 0.6: beat 1.5 moves to 1.6, and 1.75 to 1.6 + 0.25 * 0.4 /
    // 0.5 = 1.8. Whole beats stay put, and order is kept.
    const double split = 0.5 + swing;
    const double swung =
        fraction <= 0.5 ? fraction * split / 0.5 : split + (fraction - 0.5) * (1.0 - split) / 0.5;
    return whole + swung;
}

}  // namespace

float LoopSeconds(const Song& song) {
    return static_cast<float>(song.bars * song.beatsPerBar) * 60.0f / song.bpm;
}

Buffer RenderSong(const Song& song) {
    const int beats = song.bars * song.beatsPerBar;
    const double secondsPerBeat = 60.0 / song.bpm;
    const auto loopSamples = static_cast<std::size_t>(std::llround(beats * secondsPerBeat * kSampleRate));

    // Each note is rendered once and mixed in wherever it recurs, alone or in a chord.
    using NoteKey = std::tuple<int, int, int, float>;  // instrument, note, steps held, velocity
    std::map<NoteKey, Buffer> rendered;
    // The part's gain is left out of the key because it is applied while mixing. The returned
    // reference stays valid as the map grows, since inserting into a std::map doesn't move its
    // elements.
    const auto renderOnce = [&](const Part& part, int note, int held, float velocity) -> const Buffer& {
        const NoteKey key{static_cast<int>(part.instrument), note, held, velocity};
        auto found = rendered.find(key);
        if (found == rendered.end()) {
            const float heldSeconds = static_cast<float>(held * secondsPerBeat / part.stepsPerBeat);
            found = rendered.emplace(key, RenderNote(part.instrument, note, heldSeconds, velocity)).first;
        }
        return found->second;
    };

    Buffer out(loopSamples, 0.0f);
    for (const Part& part : song.parts) {
        const bool drum = IsDrum(part.instrument);
        const std::vector<Step> steps = ParsePattern(part.pattern, drum);
        const int songSteps = beats * part.stepsPerBeat;
        // The empty test comes first to avoid a remainder by zero. For 32 beats at 4 steps there
        // are 128 steps: a pattern of 16 fits, one of 12 throws.
        if (steps.empty() || songSteps % static_cast<int>(steps.size()) != 0) {
            throw std::invalid_argument(song.name + ": a pattern of " + std::to_string(steps.size()) +
                                        " steps does not divide " + std::to_string(songSteps));
        }
        for (int i = 0; i < songSteps; ++i) {
            const Step& step = steps[static_cast<std::size_t>(i) % steps.size()];
            if (step.kind != Step::Kind::Strike) {
                continue;
            }
            int held = 1;
            // Counts the note's own step plus the holds after it, so "C5 - -" gives 3. The index
            // wraps, so a hold at the start of a pattern extends the last note of the previous
            // repeat, but counting stops at the song's end.
            while (i + held < songSteps &&
                   steps[static_cast<std::size_t>(i + held) % steps.size()].kind == Step::Kind::Hold) {
                ++held;
            }
            // Swing moves the onset alone; the held length still comes from the unswung steps.
            const double onsetBeats = SwingBeats(static_cast<double>(i) / part.stepsPerBeat, song.swing);
            const auto onset =
                static_cast<std::size_t>(std::llround(onsetBeats * secondsPerBeat * kSampleRate));
            if (drum) {
                // Fixed note and hold values let all strikes of equal velocity share one
                // rendering.
                AddBuffer(out, onset, renderOnce(part, 0, 1, step.velocity), part.gain);
            }
            for (int note : step.notes) {
                AddBuffer(out, onset, renderOnce(part, note, held, step.velocity), part.gain);
            }
        }
    }

    // Fold what rang past the loop's end onto its start.
    for (std::size_t i = loopSamples; i < out.size(); ++i) {
        // The remainder also handles a tail longer than the loop: with 1000 samples, index 2003 is
        // added to 3.
        out[i % loopSamples] += out[i];
    }
    out.resize(loopSamples);
    return out;
}

}  // namespace bumpfall::synth
