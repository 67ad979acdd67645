/*
 * Synthesises one note of an instrument by mixing a few short tones into an empty buffer.
 * RenderNote turns the note number into a frequency, picks the matching helper and passes velocity
 * on as the gain. Each helper scales its layers by that gain, so the balance between them stays
 * the same at any velocity. The hold time reaches the lead, pluck, bass and pad; the other
 * instruments have fixed lengths. Nothing is kept between calls, and the noise layers use fixed
 * seeds.
 */
#include "sounds/Instruments.h"

#include <algorithm>

namespace bumpfall::synth {

namespace {

void AddLead(Buffer& out, float hz, float held, float gain) {
    const Envelope envelope{.attack = 0.006f, .decay = 0.2f, .sustain = 0.6f, .release = 0.08f};
    // The narrow pulse carries the tune; vibrato and the low-pass apply to this layer and not to
    // the one below it.
    AddTone(out, 0.0f,
            {.wave = Wave::Square,
             .hz = hz,
             .length = held,
             .envelope = envelope,
             .gain = gain,
             .duty = 0.25f,
             .vibratoHz = 5.5f,
             .vibratoSemitones = 0.12f,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 3600.0f}});
    // Half the frequency is one octave down: a 440 Hz lead gets a 220 Hz triangle under it.
    // Sharing the envelope and length makes both layers start and fade as one sound.
    AddTone(out, 0.0f,
            {.wave = Wave::Triangle,
             .hz = hz * 0.5f,
             .length = held,
             .envelope = envelope,
             .gain = 0.35f * gain});
}

void AddPluck(Buffer& out, float hz, float held, float gain) {
    // The hold is capped at 0.12 s, so a long note still sounds plucked: 0.5 s becomes 0.12 s,
    // while 0.05 s stays as it is. The closing filter dulls the tone as it dies away.
    AddTone(out, 0.0f,
            {.wave = Wave::Saw,
             .hz = hz,
             .length = std::min(held, 0.12f),
             .envelope = {.attack = 0.002f, .decay = 0.12f, .sustain = 0.15f, .release = 0.12f},
             .gain = gain,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 5200.0f, .endHz = 700.0f, .glide = 0.18f}});
    // The pick attack: an octave up, quiet, and of fixed length, so it is the same however long
    // the note is held.
    AddTone(out, 0.0f,
            {.wave = Wave::Square,
             .hz = hz * 2.0f,
             .length = 0.02f,
             .envelope = {.attack = 0.002f, .decay = 0.04f, .release = 0.06f},
             .gain = 0.15f * gain,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 4000.0f}});
}

// Takes no hold time, since a struck bar rings by itself; "-" steps after a marimba note leave its
// sound unchanged. The layers sit at 1, 2 and 4 times the pitch, and the higher ones decay sooner.
void AddMarimba(Buffer& out, float hz, float gain) {
    AddTone(out, 0.0f,
            {.hz = hz,
             .length = 0.03f,
             .envelope = {.attack = 0.002f, .decay = 0.22f, .release = 0.25f},
             .gain = gain});
    AddTone(out, 0.0f,
            {.hz = hz * 4.0f,
             .length = 0.01f,
             .envelope = {.attack = 0.001f, .decay = 0.03f, .release = 0.05f},
             .gain = 0.25f * gain});
    AddTone(out, 0.0f,
            {.wave = Wave::Triangle,
             .hz = hz * 2.0f,
             .length = 0.02f,
             .envelope = {.attack = 0.002f, .decay = 0.08f, .release = 0.1f},
             .gain = 0.15f * gain});
}

void AddBass(Buffer& out, float hz, float held, float gain) {
    const Envelope envelope{.attack = 0.005f, .decay = 0.25f, .sustain = 0.5f, .release = 0.06f};
    // Sounds for 85% of the hold so that repeated notes stay separate: 0.2 s gives 0.17 s. Below
    // about 0.035 s the 0.03 s floor takes over.
    const float length = std::max(held * 0.85f, 0.03f);
    AddTone(out, 0.0f,
            {.wave = Wave::Triangle, .hz = hz, .length = length, .envelope = envelope, .gain = gain});
    // Same pitch, length and envelope as the triangle, adding overtones at 0.3 of its level; the
    // filter removes the brightest of them.
    AddTone(out, 0.0f,
            {.wave = Wave::Square,
             .hz = hz,
             .length = length,
             .envelope = envelope,
             .gain = 0.3f * gain,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 900.0f, .endHz = 400.0f, .glide = 0.15f}});
}

// A short chord hit of fixed length, so holding its step makes no difference.
void AddStab(Buffer& out, float hz, float gain) {
    AddTone(out, 0.0f,
            {.wave = Wave::Square,
             .hz = hz,
             .length = 0.04f,
             .envelope = {.attack = 0.003f, .decay = 0.06f, .release = 0.06f},
             .gain = gain,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 2400.0f}});
}

void AddPad(Buffer& out, float hz, float held, float gain) {
    // The slow 0.12 s attack and 0.35 s release let one chord blend into the next, which suits
    // notes held for whole beats.
    AddTone(out, 0.0f,
            {.wave = Wave::Saw,
             .hz = hz,
             .length = held,
             .envelope = {.attack = 0.12f, .decay = 0.0f, .release = 0.35f},
             .gain = gain,
             .vibratoHz = 4.0f,
             .vibratoSemitones = 0.08f,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 1300.0f}});
}

void AddKick(Buffer& out, float gain) {
    // The thump comes from the pitch drop, 170 to 45 Hz in 0.09 s, and not from any played note.
    AddTone(out, 0.0f,
            {.hz = 170.0f,
             .endHz = 45.0f,
             .glide = 0.09f,
             .length = 0.06f,
             .envelope = {.attack = 0.001f, .decay = 0.14f, .release = 0.14f},
             .gain = gain});
    // A few milliseconds of noise mark the onset, which the low tone alone would leave soft.
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.002f,
             .envelope = {.attack = 0.0005f, .decay = 0.004f, .release = 0.005f},
             .gain = 0.3f * gain,
             .filter = {.mode = Filter::Mode::Lowpass, .hz = 3000.0f},
             .seed = 101});
}

void AddSnare(Buffer& out, float gain) {
    // Band-passed noise is the rattle; the falling triangle below gives the drum its body.
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.01f,
             .envelope = {.attack = 0.001f, .decay = 0.07f, .release = 0.12f},
             .gain = gain,
             .filter = {.mode = Filter::Mode::Bandpass, .hz = 2200.0f, .resonance = 0.6f},
             .seed = 202});
    AddTone(out, 0.0f,
            {.wave = Wave::Triangle,
             .hz = 200.0f,
             .endHz = 160.0f,
             .glide = 0.05f,
             .length = 0.01f,
             .envelope = {.attack = 0.001f, .decay = 0.04f, .release = 0.06f},
             .gain = 0.6f * gain});
}

void AddHiHat(Buffer& out, float gain) {
    AddTone(out, 0.0f,
            {.wave = Wave::Noise,
             .length = 0.004f,
             .envelope = {.attack = 0.0005f, .decay = 0.02f, .release = 0.03f},
             .gain = gain,
             .filter = {.mode = Filter::Mode::Highpass, .hz = 7500.0f},
             .seed = 303});
}

void AddClap(Buffer& out, float gain) {
    // Three bursts start at 0, 0.011 and 0.022 s, like hands that don't quite meet. The first two
    // die quickly so that they stay distinct, and the last carries the tail. Each has its own
    // seed, 404 to 406, so the bursts are not copies of one another.
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        AddTone(
            out, 0.011f * static_cast<float>(i),
            {.wave = Wave::Noise,
             .length = 0.003f,
             .envelope = {.attack = 0.0005f, .decay = last ? 0.06f : 0.008f, .release = last ? 0.1f : 0.01f},
             .gain = 2.5f * gain,  // the band-pass keeps little of the noise
             .filter = {.mode = Filter::Mode::Bandpass, .hz = 1400.0f, .resonance = 0.9f},
             .seed = 404u + static_cast<unsigned>(i)});
    }
}

}  // namespace

// RenderSong relies on this to choose which pattern symbols are legal and whether to pass a pitch.
// A new drum must be listed here, or it falls to the default and its "x" steps are rejected.
bool IsDrum(Instrument instrument) {
    switch (instrument) {
        case Instrument::Kick:
        case Instrument::Snare:
        case Instrument::HiHat:
        case Instrument::Clap:
            return true;
        default:
            return false;
    }
}

Buffer RenderNote(Instrument instrument, int midiNote, float held, float velocity) {
    Buffer out;
    // Worked out for drums too, where RenderSong passes note 0 and the result is unused.
    const float hz = NoteHz(midiNote);
    // There is no default: a value without a case here leaves the buffer empty, which means
    // silence.
    switch (instrument) {
        case Instrument::Lead:
            AddLead(out, hz, held, velocity);
            break;
        case Instrument::Pluck:
            AddPluck(out, hz, held, velocity);
            break;
        case Instrument::Marimba:
            AddMarimba(out, hz, velocity);
            break;
        case Instrument::Bass:
            AddBass(out, hz, held, velocity);
            break;
        case Instrument::Stab:
            AddStab(out, hz, velocity);
            break;
        case Instrument::Pad:
            AddPad(out, hz, held, velocity);
            break;
        case Instrument::Kick:
            AddKick(out, velocity);
            break;
        case Instrument::Snare:
            AddSnare(out, velocity);
            break;
        case Instrument::HiHat:
            AddHiHat(out, velocity);
            break;
        case Instrument::Clap:
            AddClap(out, velocity);
            break;
    }
    return out;
}

}  // namespace bumpfall::synth
