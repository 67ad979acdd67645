/*
 * Renders one-bar songs and checks where the sound falls in the returned buffer. OneBar wraps a
 * single part, RenderSong turns it into samples, and FirstSoundSeconds finds the onset to compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "sounds/Sequencer.h"

namespace bumpfall::synth {
namespace {

// Four beats of half a second make the bar 2 seconds long, hence the expected sizes of 2 *
// kSampleRate.
Song OneBar(Part part, float swing = 0.0f) {
    return {.name = "test", .bpm = 120.0f, .bars = 1, .swing = swing, .parts = {std::move(part)}};
}

float FirstSoundSeconds(const Buffer& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 1e-6f) {
            return static_cast<float>(i) / kSampleRate;
        }
    }
    // Silence throughout gives -1, which is no valid onset and so fails the comparison.
    return -1.0f;
}

TEST(Sequencer, NotesStartOnTheirStepWithSwingPushingOffBeatsLate) {
    struct Case {
        const char* pattern;
        int stepsPerBeat;
        float swing;
        float onset;  // seconds at 120 beats per minute
    };
    // Swing delays the odd steps by its share of two steps. At two steps per beat, step 1 moves
    // from 0.25 to 0.25 + 0.1 * 0.5 = 0.30 seconds, while step 2 stays at 0.50. The bars in a
    // pattern only group the steps and take no time.
    const Case cases[] = {
        {"C5 . . . . . . .", 2, 0.0f, 0.0f},
        {". C5 . . . . . .", 2, 0.0f, 0.25f},
        {". C5 . . . . . .", 2, 0.1f, 0.30f},
        {". . C5 . . . . .", 2, 0.1f, 0.50f},
        {". C5 . . | . . . . | . . . . | . . . .", 4, 0.0f, 0.125f},
        {". C5 . . | . . . . | . . . . | . . . .", 4, 0.1f, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const Buffer out = RenderSong(
            OneBar({.instrument = Instrument::Marimba, .pattern = c.pattern, .stepsPerBeat = c.stepsPerBeat},
                   c.swing));
        EXPECT_EQ(out.size(), static_cast<std::size_t>(2 * kSampleRate));
        EXPECT_NEAR(FirstSoundSeconds(out), c.onset, 0.001f);
    }
}

TEST(Sequencer, NoteRingingPastTheEndWrapsToTheStart) {
    // The note starts on the last beat, at 1.5 seconds, so its release runs past the end of the
    // buffer.
    const Buffer out =
        RenderSong(OneBar({.instrument = Instrument::Pad, .pattern = ". . . C4", .stepsPerBeat = 1}));
    ASSERT_EQ(out.size(), static_cast<std::size_t>(2 * kSampleRate));
    EXPECT_GT(std::abs(out[100]), 1e-4f) << "the pad's release belongs at the loop's start";
    // One second in, the wrapped tail has died away and the note has not begun.
    EXPECT_NEAR(std::abs(out[kSampleRate]), 0.0f, 1e-6f);
}

TEST(Sequencer, MalformedPatternsAreRejected) {
    // The first four hold a token that does not fit the part; the last two do not fill the bar.
    const Part cases[] = {
        {.instrument = Instrument::Lead, .pattern = "C5 H5 . ."},
        {.instrument = Instrument::Lead, .pattern = "C5 C#x . ."},
        {.instrument = Instrument::Lead, .pattern = "C x . ."},
        {.instrument = Instrument::Kick, .pattern = "x . C4 ."},
        {.instrument = Instrument::Lead, .pattern = "C5 . ."},  // 3 steps do not fill 8
        {.instrument = Instrument::Lead, .pattern = ""},
    };
    for (const Part& part : cases) {
        SCOPED_TRACE(part.pattern);
        EXPECT_THROW(RenderSong(OneBar(part)), std::invalid_argument);
    }
}

}  // namespace
}  // namespace bumpfall::synth
