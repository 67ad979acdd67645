/*
 * Synthesises each game sound effect from a handful of tones. RenderSoundEffect picks a builder,
 * which starts with an empty buffer, mixes in tones at start times given in seconds and returns
 * the result. Two helpers serve several builders: AddBell mixes a ringing note straight into the
 * buffer, while Chip returns a tone that the caller may adjust before adding it. Nothing is shared
 * between calls, and the noise layers have fixed seeds, so an effect can be rendered in any order.
 */
#include "sounds/SoundEffects.h"

#include <array>

namespace bumpfall {

namespace {

using synth::AddTone;
using synth::Buffer;
using synth::Envelope;
using synth::Filter;
using synth::NoteHz;
using synth::Tone;
using synth::Wave;

// Note numbers used by the effects.
constexpr int E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, B5 = 83, C5 = 72, E5 = 76, G5 = 79, C6 = 84, E6 = 88,
              G6 = 91, C7 = 96, E7 = 100, G7 = 103, C8 = 108;

// Partials above this would be barely heard, and near the sample rate's half they alias.
constexpr float kHighestPartialHz = 16000.0f;

// A struck metal bar: a sine with the inharmonic partials of a small bell, higher ones dying sooner.
void AddBell(Buffer& out, float at, float hz, float ring, float gain) {
    // Ratios must stay in ascending order, because the loop stops at the first partial that is too
    // high. Each level belongs to the ratio at the same index.
    constexpr std::array<float, 3> kRatio{1.0f, 2.76f, 5.40f};
    constexpr std::array<float, 3> kLevel{1.0f, 0.45f, 0.22f};
    for (std::size_t i = 0; i < kRatio.size(); ++i) {
        // C8 is about 4186 Hz: its second partial, near 11550 Hz, is kept, and its third, near
        // 22600 Hz, is dropped. The third partial is lost for any bell above roughly 2960 Hz.
        if (hz * kRatio[i] > kHighestPartialHz) {
            break;
        }
        // The decay is the ring time divided by 2, 4 and 6 in turn: a ring of 0.6 s gives 0.3,
        // 0.15 and 0.1 s.
        AddTone(out, at,
                {.wave = Wave::Sine,
                 .hz = hz * kRatio[i],
                 .length = ring,
                 .envelope = {.attack = 0.002f,
                              .decay = ring / (2.0f + 2.0f * static_cast<float>(i)),
                              .release = 0.08f},
                 .gain = gain * kLevel[i]});
    }
}

// A bright chip-tune note, softened by a low-pass.
Tone Chip(int note, float length, float gain) {
    // Carries no start time; the caller passes that to AddTone. Win uses the tone unchanged, while
    // PowerUp and FXGetCoin override the duty and parts of the envelope.
    return {.wave = Wave::Square,
            .hz = NoteHz(note),
            .length = length,
            .envelope = {.attack = 0.003f, .decay = 0.25f, .sustain = 0.55f, .release = 0.05f},
            .gain = gain,
            .duty = 0.25f,
            .filter = {.mode = Filter::Mode::Lowpass, .hz = 4200.0f}};
}

// A springy bonk: a falling thump, a wobbling boing above it, and a short knock of noise.
Buffer Hit() {
    Buffer out;
    // The body of the blow. Its glide of 0.09 s is longer than the 0.02 s length, so the pitch is
    // still dropping as the sound fades.
    AddTone(out, 0.0f,
            {.hz = 320.0f,
             .endHz = 90.0f,
             .glide = 0.09f,
             .length = 0.02f,
             .envelope = {.attack = 0.002f, .decay = 0.06f, .release = 0.11f}});
    // Falls one octave while the vibrato bends it. At 22 Hz a wobble takes about 45 ms, quick
    // enough to be heard within so short a sound.
    AddTone(out, 0.0f,
            {.wave = Wave::Triangle,
             .hz = 660.0f,
             .endHz = 330.0f,
             .glide = 0.06f,
             .length = 0.02f,
             .envelope = {.attack = 0.002f, .decay = 0.05f, .release = 0.12f},
             .gain = 0.35f,
             .vibratoHz = 22.0f,
             .vibratoSemitones = 1.5f,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 2500.0f}});
    // The noise gives a hard edge to the onset; its band slides down along with the two tones.
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.004f,
             .envelope = {.attack = 0.001f, .decay = 0.01f, .release = 0.02f},
             .gain = 0.5f,
             .filter = {.mode = Filter::Mode::Bandpass, .hz = 2200.0f, .endHz = 700.0f, .resonance = 1.2f},
             .seed = 11});
    return out;
}

// A slide whistle falling away, ending in a soft puff far below.
Buffer FallOut() {
    Buffer out;
    AddTone(out, 0.0f,
            {.hz = 1150.0f,
             .endHz = 170.0f,
             .glide = 0.85f,
             .length = 0.8f,
             .envelope = {.attack = 0.03f, .decay = 0.6f, .sustain = 0.6f, .release = 0.15f},
             .gain = 0.7f,
             .vibratoHz = 6.5f,
             .vibratoSemitones = 0.4f});
    // An octave below the whistle at both ends, 575 and 85 Hz against 1150 and 170. Glide,
    // envelope and vibrato match the first tone so that the two move in parallel; a change to one
    // needs the same change in the other.
    AddTone(out, 0.0f,
            {.wave = Wave::Triangle,
             .hz = 575.0f,
             .endHz = 85.0f,
             .glide = 0.85f,
             .length = 0.8f,
             .envelope = {.attack = 0.03f, .decay = 0.6f, .sustain = 0.6f, .release = 0.15f},
             .gain = 0.25f,
             .vibratoHz = 6.5f,
             .vibratoSemitones = 0.4f});
    // Starts at 0.85 s, just when both glides reach their lowest pitch.
    AddTone(out, 0.85f,
            {.wave = Wave::Noise,
             .length = 0.03f,
             .envelope = {.attack = 0.01f, .decay = 0.08f, .release = 0.15f},
             .gain = 0.35f,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 700.0f, .endHz = 200.0f},
             .seed = 23});
    return out;
}

// A rising fanfare into a held major chord, with a sparkle on top.
Buffer Win() {
    Buffer out;
    constexpr std::array<int, 3> kRun{C5, E5, G5};
    // Notes start at 0, 0.11 and 0.22 s, so the chord at 0.33 s lands on the next beat of the same
    // rhythm. Changing the spacing means moving the chord as well.
    for (std::size_t i = 0; i < kRun.size(); ++i) {
        AddTone(out, 0.11f * static_cast<float>(i), Chip(kRun[i], 0.09f, 0.5f));
    }
    // Each chord note is doubled by a triangle 12 semitones lower, which makes eight tones at
    // once. Their summed level can pass 1, so the gains matter relative to one another, the buffer
    // being handed over before normalization.
    for (int note : {C5, E5, G5, C6}) {
        AddTone(out, 0.33f, Chip(note, 0.75f, 0.3f));
        AddTone(out, 0.33f,
                {.wave = Wave::Triangle,
                 .hz = NoteHz(note - 12),
                 .length = 0.75f,
                 .envelope = {.attack = 0.01f, .decay = 0.5f, .sustain = 0.5f, .release = 0.3f},
                 .gain = 0.25f,
                 .vibratoHz = 5.5f,
                 .vibratoSemitones = 0.15f});
    }
    constexpr std::array<int, 4> kSparkle{E7, G7, C8, G7};
    for (std::size_t i = 0; i < kSparkle.size(); ++i) {
        // Bells start at 0.45, 0.52, 0.59 and 0.66 s, over the held chord. At 0.12 they stay well
        // behind it.
        AddBell(out, 0.45f + 0.07f * static_cast<float>(i), NoteHz(kSparkle[i]), 0.35f, 0.12f);
    }
    return out;
}

// A quick climbing arpeggio over a rising whoop.
Buffer PowerUp() {
    Buffer out;
    constexpr std::array<int, 6> kClimb{C5, E5, G5, C6, E6, G6};
    for (std::size_t i = 0; i < kClimb.size(); ++i) {
        // Works on its own copy of the tone, so the thinner pulse and longer release apply to this
        // effect alone.
        Tone note = Chip(kClimb[i], 0.05f, 0.45f);
        note.duty = 0.125f;
        // The release grows from 0.06 s on the first note to 0.31 s on the sixth, so the climb
        // starts crisp and ends ringing.
        note.envelope.release = 0.06f + 0.05f * static_cast<float>(i);
        AddTone(out, 0.055f * static_cast<float>(i), note);
    }
    // Rises two octaves in 0.33 s, the same time as six notes spaced 0.055 s apart. If the number
    // or spacing of the notes changes, this glide should follow.
    AddTone(out, 0.0f,
            {.hz = 220.0f,
             .endHz = 880.0f,
             .glide = 0.33f,
             .length = 0.3f,
             .envelope = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.3f, .release = 0.12f},
             .gain = 0.4f});
    return out;
}

// A dash: a whoosh of noise whose band sweeps up, over a rising tone.
Buffer SkillActive() {
    Buffer out;
    // The upward sweep of the band makes the movement. Its 0.3 s glide outlasts the 0.18 s length,
    // so the noise keeps brightening while it fades, and the slow attack avoids a click at the
    // start.
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.18f,
             .envelope = {.attack = 0.07f, .decay = 0.0f, .release = 0.25f},
             .gain = 1.0f,
             .filter = {.mode = Filter::Mode::Bandpass,
                        .hz = 350.0f,
                        .endHz = 3200.0f,
                        .glide = 0.3f,
                        .resonance = 2.5f},
             .seed = 37});
    // Enters 0.02 s late and at a quarter of the gain, so that the noise leads and the tone just
    // hints at a pitch.
    AddTone(out, 0.02f,
            {.wave = Wave::Triangle,
             .hz = 300.0f,
             .endHz = 1100.0f,
             .glide = 0.2f,
             .length = 0.12f,
             .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.2f, .release = 0.15f},
             .gain = 0.25f});
    return out;
}

// A bubble pop for buttons.
Buffer Click() {
    Buffer out;
    // The pitch falls from 1500 to 520 Hz within 0.025 s, too fast to follow as a tune, so it is
    // heard as a pop.
    AddTone(out, 0.0f,
            {.hz = 1500.0f,
             .endHz = 520.0f,
             .glide = 0.025f,
             .length = 0.006f,
             .envelope = {.attack = 0.001f, .decay = 0.018f, .release = 0.035f}});
    // High-passed noise, gone within milliseconds, sharpens the onset without muddying the pop.
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.002f,
             .envelope = {.attack = 0.0005f, .decay = 0.004f, .release = 0.006f},
             .gain = 0.2f,
             .filter = {.mode = Filter::Mode::Highpass, .hz = 3000.0f},
             .seed = 41});
    return out;
}

// A tiny bright tick, repeated fast while coins are counted.
Buffer CountCoin() {
    Buffer out;
    // Twelve semitones above B5 is about 1976 Hz, and the second tone lies an octave higher still.
    // Both are kept very short so that quick repeats remain separate ticks.
    AddTone(out, 0.0f,
            {.wave = Wave::Square,
             .hz = NoteHz(B5 + 12),
             .length = 0.012f,
             .envelope = {.attack = 0.001f, .decay = 0.03f, .release = 0.04f},
             .gain = 0.5f,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 6000.0f}});
    AddTone(out, 0.0f,
            {.hz = NoteHz(B5 + 24),
             .length = 0.01f,
             .envelope = {.attack = 0.001f, .decay = 0.02f, .release = 0.03f},
             .gain = 0.3f});
    return out;
}

// A cash-register "ka-ching" and a rising sparkle.
Buffer PurchaseSuccess() {
    Buffer out;
    // The "ka": a brief mechanical burst before the first bell at 0.06 s.
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.02f,
             .envelope = {.attack = 0.001f, .decay = 0.02f, .release = 0.03f},
             .gain = 0.5f,
             .filter = {.mode = Filter::Mode::Bandpass, .hz = 3000.0f, .resonance = 1.5f},
             .seed = 53});
    AddBell(out, 0.06f, NoteHz(E6), 0.5f, 0.5f);
    // The "ching": two bells share the start time 0.14 s so that they strike as a chord, after the
    // single E6. Move them together.
    AddBell(out, 0.14f, NoteHz(G6), 0.6f, 0.4f);
    AddBell(out, 0.14f, NoteHz(C7), 0.6f, 0.35f);
    constexpr std::array<int, 4> kSparkle{C7, E7, G7, C8};
    for (std::size_t i = 0; i < kSparkle.size(); ++i) {
        // Four quiet bells from 0.32 to 0.50 s, heard over the bells that are still ringing.
        AddBell(out, 0.32f + 0.06f * static_cast<float>(i), NoteHz(kSparkle[i]), 0.3f, 0.12f);
    }
    return out;
}

// A sad "wah wah wah waaah": four falling notes through an opening filter, the last one wobbling.
Buffer Lose() {
    Buffer out;
    constexpr std::array<int, 4> kFall{G4, Fs4, F4, E4};
    for (std::size_t i = 0; i < kFall.size(); ++i) {
        // The last note differs in length, vibrato and filter glide, which all hang on this one
        // flag. A note added to the list takes over that role by itself.
        const bool last = i + 1 == kFall.size();
        const float length = last ? 0.85f : 0.22f;
        // Each note is a tone of its own, so its filter starts again at 350 Hz and opens to 1600
        // Hz; that repeated opening is the "wah". The glide is shorter than the note, 0.18 s
        // within 0.22 and 0.4 s within 0.85, so the filter opens fully. Pitches are written an
        // octave above what sounds: G4 plays as note 55.
        const Tone wah{.wave = Wave::Saw,
                       .hz = NoteHz(kFall[i] - 12),
                       .length = length,
                       .envelope = {.attack = 0.03f, .decay = 0.3f, .sustain = 0.7f, .release = 0.12f},
                       .gain = 0.6f,
                       .vibratoHz = last ? 5.0f : 0.0f,
                       .vibratoSemitones = last ? 0.6f : 0.0f,
                       .filter = {.mode = Filter::Mode::Lowpass,
                                  .hz = 350.0f,
                                  .endHz = 1600.0f,
                                  .glide = last ? 0.4f : 0.18f,
                                  .resonance = 2.0f}};
        // Starts at 0, 0.32, 0.64 and 0.96 s. A 0.22 s note with its 0.12 s release just reaches
        // the next one.
        AddTone(out, 0.32f * static_cast<float>(i), wah);
    }
    return out;
}

// The classic coin: a short note jumping up a fourth.
Buffer FXGetCoin() {
    Buffer out;
    Tone first = Chip(B5, 0.07f, 0.5f);
    first.duty = 0.5f;
    // Replaces the whole envelope, not just the listed fields: Chip's sustain of 0.55 is lost and
    // Envelope's own default applies. The near-instant release cuts the note off as the second one
    // begins.
    first.envelope = {.attack = 0.002f, .decay = 0.0f, .release = 0.01f};
    AddTone(out, 0.0f, first);
    Tone second = Chip(E6, 0.05f, 0.5f);
    second.duty = 0.5f;
    second.envelope = {.attack = 0.002f, .decay = 0.12f, .release = 0.3f};
    // At 0.075 s, just after the first note's 0.07 s length, so the two sound as one jump from 83
    // to 88, five semitones. The long release gives the coin its ring.
    AddTone(out, 0.075f, second);
    // Struck together with the second note and an octave above it, so it is heard as shimmer and
    // not as a third note.
    AddBell(out, 0.075f, NoteHz(E6 + 12), 0.25f, 0.1f);
    return out;
}

}  // namespace

// Each effect needs a case here as well as a builder.
synth::Buffer RenderSoundEffect(SoundFX effect) {
    switch (effect) {
        case SoundFX::Hit:
            return Hit();
        case SoundFX::FallOut:
            return FallOut();
        case SoundFX::Win:
            return Win();
        case SoundFX::PowerUp:
            return PowerUp();
        case SoundFX::SkillActive:
            return SkillActive();
        case SoundFX::Click:
            return Click();
        case SoundFX::CountCoin:
            return CountCoin();
        case SoundFX::PurchaseSuccess:
            return PurchaseSuccess();
        case SoundFX::Lose:
            return Lose();
        case SoundFX::FXGetCoin:
            return FXGetCoin();
    }
    // Reached for a value that matches no case; the caller then gets an empty buffer and no error.
    return {};
}

}  // namespace bumpfall
