#pragma once

#include <cstdint>
#include <vector>

namespace bumpfall::synth {

constexpr int kSampleRate = 44100;  // Hz, mono

// Mono samples, nominally within [-1, 1] before normalization.
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Level over a tone's life: a linear rise to 1, an exponential fall towards `sustain` while the
// tone is held, then a linear fade to silence. Starts and ends at 0, so tones never click.
struct Envelope {
    float attack = 0.004f;  // seconds
    float decay = 0.1f;     // seconds for the level to fall by 1/e of its way to sustain; 0: no fall
    float sustain = 0.0f;   // 0 to 1
    float release = 0.05f;  // seconds after the tone is let go
};

// A two-pole state-variable filter whose cutoff glides from `hz` to `endHz`.
struct Filter {
    enum class Mode { Off, Lowpass, Bandpass, Highpass };
    Mode mode = Mode::Off;
    float hz = 1000.0f;
    float endHz = 0.0f;      // 0: fixed cutoff
    float glide = 0.0f;      // seconds to reach endHz; 0: the whole tone
    float resonance = 0.7f;  // Q
};

// One voice: an oscillator or noise, an envelope, an optional pitch glide, vibrato and filter.
struct Tone {
    Wave wave = Wave::Sine;
    float hz = 440.0f;
    float endHz = 0.0f;  // 0: no glide; otherwise an exponential glide from hz over `glide` seconds
    float glide = 0.0f;
    float length = 0.1f;  // seconds held before the release
    Envelope envelope{};
    float gain = 1.0f;
    float duty = 0.5f;  // share of the period a square wave is high
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    Filter filter{};
    std::uint32_t seed = 0x9e3779b9u;  // noise; the same seed gives the same noise
};

// Mixes `tone` into `out` from `at` seconds on, growing `out` to fit.
void AddTone(Buffer& out, float at, const Tone& tone);

// Mixes `in` scaled by `gain` into `out` from sample `offset` on, growing `out` to fit.
void AddBuffer(Buffer& out, std::size_t offset, const Buffer& in, float gain = 1.0f);

// Scales the samples as loud as they may be with neither the loudest one above `peak` nor their
// root mean square above `rms` (both shares of full scale), and converts to 16-bit PCM. The RMS
// bound evens out how loud sustained and percussive sounds feel.
std::vector<std::int16_t> ToPcm(const Buffer& samples, float peak, float rms = 1.0f);

// Frequency of a MIDI note (69 = A4 = 440 Hz).
float NoteHz(int midiNote);

}  // namespace bumpfall::synth
