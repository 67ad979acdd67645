/*
 * Renders short sounds in memory: tones are synthesised as float samples, mixed into a growing
 * buffer, and turned into 16-bit PCM at the end. AddTone runs one voice through oscillator, filter
 * and envelope, then adds it to what the buffer already holds, so tones may overlap and come in
 * any order. AddBuffer layers one finished buffer over another the same way. Levels may pass 1
 * while mixing, because ToPcm measures the whole buffer and scales it once, which is why it comes
 * last. The sine table is shared, while the scratch buffer is kept per thread.
 */
#include "sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace bumpfall::synth {

namespace {

constexpr float kMinRelease = 0.002f;  // seconds; a shorter fade clicks
constexpr int kFilterUpdateSamples = 32;

// The floor also keeps the divisor of AddTone's release step above zero: 0.002 s is about 88
// samples.
float Release(const Tone& tone) {
    return std::max(tone.envelope.release, kMinRelease);
}

// Seconds from the tone's start to silence.
float Duration(const Tone& tone) {
    return tone.length + Release(tone);
}

// Smooths the jump of a square or saw wave at phase 0 to keep high notes from aliasing.
float PolyBlep(float t, float dt) {
    // Just after the jump: t / dt runs from 0 to 1 over one sample step and the result is -(1 -
    // t)^2, rising from -1 to 0. A dt of 0 passes both tests, so nothing is divided by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the jump: t runs from -1 to 0 and the result (t + 1)^2 climbs from 0 to 1. Added
    // to a rise from -1 to 1, both sides meet at 0.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// One period of a sine, read with linear interpolation: far cheaper than std::sin per sample,
// and its error (under 1e-6) is far below 16-bit resolution.
class SineTable {
public:
    static constexpr int kSize = 4096;

    SineTable() {
        // One entry more than kSize, so that the read of v[1] stays inside the table when the
        // index is 4095.
        for (int i = 0; i <= kSize; ++i) {
            values[static_cast<std::size_t>(i)] =
                std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSize);
        }
    }

    // `phase` in [0, 1).
    float operator()(float phase) const {
        const float at = phase * kSize;
        const int index = static_cast<int>(at);
        const float t = at - static_cast<float>(index);
        const float* v = values.data() + index;
        return v[0] + t * (v[1] - v[0]);
    }

private:
    std::array<float, kSize + 1> values{};
};

const SineTable& Sine() {
    // Built on the first call and shared from then on; the language makes this initialisation
    // thread-safe.
    static const SineTable table;
    return table;
}

// A pitch over time: starting at `hz`, multiplied by `glideFactor` for each of the first
// `glideSamples` samples, and wobbled by `vibratoDepth` (a frequency ratio) at `vibratoStep` periods
// per sample.
struct PitchPath {
    float hz;
    float glideFactor;
    std::size_t glideSamples;
    float vibratoDepth;
    float vibratoStep;
};

// Fills `out` with the wave along the pitch path; noise ignores the pitch.
template <Wave W>
void RunOscillator(std::span<float> out, const PitchPath& path, float dutyCycle, std::uint32_t seed) {
    constexpr float kSamplePeriod = 1.0f / static_cast<float>(kSampleRate);
    // Keeps both edges of the square apart; at 0 or 1 the wave would be flat.
    const float duty = std::clamp(dutyCycle, 0.05f, 0.95f);
    // Xorshift never leaves 0, so a zero seed would give a constant -1 instead of noise.
    std::uint32_t noise = seed == 0 ? 1u : seed;
    float phase = 0.0f;
    float vibratoPhase = 0.0f;
    float hz = path.hz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float value = 0.0f;
        if constexpr (W == Wave::Noise) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // The upper 24 bits fit a float exactly, which maps them evenly onto -1 up to just
            // below 1.
            value = static_cast<float>(noise >> 8) * (2.0f / 16777216.0f) - 1.0f;
        } else {
            // Taken before the glide step, and the vibrato scales only this copy: the wobble rides
            // on the gliding pitch and never builds up in `hz`.
            float current = hz;
            if (path.vibratoDepth != 0.0f) {
                current *= 1.0f + path.vibratoDepth * Sine()(vibratoPhase);
                vibratoPhase += path.vibratoStep;
                if (vibratoPhase >= 1.0f) {
                    vibratoPhase -= 1.0f;
                }
            }
            if (i < path.glideSamples) {
                hz *= path.glideFactor;
            }
            // Half a period per sample is the highest pitch the rate can hold (22050 Hz). The cap
            // also keeps phase + dt below 2, so one subtraction is enough to wrap it.
            const float dt = std::min(current * kSamplePeriod, 0.5f);
            if constexpr (W == Wave::Sine) {
                value = Sine()(phase);
            } else if constexpr (W == Wave::Triangle) {
                value = 1.0f - 4.0f * std::abs(phase - 0.5f);
            } else if constexpr (W == Wave::Square) {
                // The phase counted from the falling edge, so that PolyBlep sees that jump at 0 as
                // well. With a duty of 0.25, phase 0.25 gives 1.0, which wraps to 0.
                const float fall = phase + 1.0f - duty;
                // The last term removes the wave's mean. With a duty of 0.25 the mean is -0.5, so
                // the levels become 1.5 and -0.5 and average to zero over a period.
                value = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                        PolyBlep(fall >= 1.0f ? fall - 1.0f : fall, dt) - (2.0f * duty - 1.0f);
            } else {
                // The saw drops from 1 to -1 where the phase wraps, so the correction for a rising
                // jump is subtracted.
                value = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
            }
            phase += dt;
            if (phase >= 1.0f) {
                phase -= 1.0f;
            }
        }
        out[i] = value;
    }
}

// Picks the wave once per tone; each instantiation then runs its sample loop without testing the
// wave.
void RunOscillator(Wave wave, std::span<float> out, const PitchPath& path, float duty, std::uint32_t seed) {
    switch (wave) {
        case Wave::Sine:
            return RunOscillator<Wave::Sine>(out, path, duty, seed);
        case Wave::Triangle:
            return RunOscillator<Wave::Triangle>(out, path, duty, seed);
        case Wave::Square:
            return RunOscillator<Wave::Square>(out, path, duty, seed);
        case Wave::Saw:
            return RunOscillator<Wave::Saw>(out, path, duty, seed);
        case Wave::Noise:
            return RunOscillator<Wave::Noise>(out, path, duty, seed);
    }
}

// Topology-preserving state-variable filter (trapezoidal integration): stable under cutoff sweeps.
class SvFilter {
public:
    // k is the damping, 1 / Q. The floor of 0.1 on the resonance limits it to 10 and avoids a
    // division by zero.
    explicit SvFilter(const Filter& def) : mode(def.mode), k(1.0f / std::max(def.resonance, 0.1f)) {}

    // Must run before the first Process, as the coefficients start at 0. It leaves ic1 and ic2
    // alone, so the cutoff can move in the middle of a tone without restarting the filter.
    void SetCutoff(float hz) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of the rate, 19845 Hz.
        const float limited = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(kSampleRate));
        const float g = std::tan(std::numbers::pi_v<float> * limited / static_cast<float>(kSampleRate));
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    float Process(float in) {
        const float v3 = in - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // The trapezoidal rule's state update: the outputs v1 and v2 lie midway between the old
        // and the new state.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (mode) {
            case Filter::Mode::Lowpass:
                return v2;
            case Filter::Mode::Bandpass:
                return v1;
            case Filter::Mode::Highpass:
                return in - k * v1 - v2;
            case Filter::Mode::Off:
                break;
        }
        return in;
    }

private:
    Filter::Mode mode;
    float k;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

// Per-sample factor of an exponential glide from `from` to `to` over `seconds`.
float GlideFactor(float from, float to, float seconds) {
    // An exponential glide can't start from or reach zero; a factor of 1 holds the start value
    // instead. From 440 to 880 Hz in one second the factor is 2^(1/44100), about 1.0000157.
    if (to <= 0.0f || from <= 0.0f || seconds <= 0.0f) {
        return 1.0f;
    }
    return std::pow(to / from, 1.0f / (seconds * static_cast<float>(kSampleRate)));
}

}  // namespace

void AddTone(Buffer& out, float at, const Tone& tone) {
    const float fs = static_cast<float>(kSampleRate);
    // Rounds to the nearest sample; a negative time starts at sample 0.
    const auto start = static_cast<std::size_t>(std::max(at, 0.0f) * fs + 0.5f);
    const auto count = static_cast<std::size_t>(std::ceil(Duration(tone) * fs));
    // Only ever grows, so whatever was mixed in beyond this tone's end is kept.
    if (out.size() < start + count) {
        out.resize(start + count, 0.0f);
    }

    // Three passes over a scratch copy keep each loop tight: the wave, the filter, the envelope.
    thread_local Buffer scratch;
    // May still hold the previous tone's samples; RunOscillator overwrites all `count` of them, so
    // no clearing is needed.
    scratch.resize(count);
    std::span<float> voice(scratch.data(), count);

    const float pitchGlide = tone.endHz > 0.0f ? tone.glide : 0.0f;
    // One semitone of vibrato is a depth of 2^(1/12) - 1, about 0.059. No semitones give exactly
    // 0, for which the oscillator skips the vibrato.
    const PitchPath path{.hz = tone.hz,
                         .glideFactor = GlideFactor(tone.hz, tone.endHz, pitchGlide),
                         .glideSamples = static_cast<std::size_t>(pitchGlide * fs),
                         .vibratoDepth = std::exp2(tone.vibratoSemitones / 12.0f) - 1.0f,
                         .vibratoStep = tone.vibratoHz / fs};
    RunOscillator(tone.wave, voice, path, tone.duty, tone.seed);

    const Filter& filterDef = tone.filter;
    if (filterDef.mode != Filter::Mode::Off) {
        const float glide = filterDef.glide > 0.0f ? filterDef.glide : Duration(tone);
        const float factor = GlideFactor(filterDef.hz, filterDef.endHz, glide);
        const auto glideSamples = static_cast<std::size_t>(glide * fs);
        SvFilter filter(filterDef);
        float cutoff = filterDef.hz;
        for (std::size_t i = 0; i < count; ++i) {
            // SetCutoff needs a tangent, so a moving cutoff is applied only every 32 samples,
            // although `cutoff` itself advances with each one. The first sample always sets it, as
            // the filter has no coefficients before.
            if (i == 0 || (factor != 1.0f && i <= glideSamples && i % kFilterUpdateSamples == 0)) {
                filter.SetCutoff(cutoff);
            }
            if (i < glideSamples) {
                cutoff *= factor;
            }
            voice[i] = filter.Process(voice[i]);
        }
    }

    const Envelope& env = tone.envelope;
    const std::size_t attackSamples = std::min(static_cast<std::size_t>(env.attack * fs), count);
    const auto heldSamples = static_cast<std::size_t>(tone.length * fs);
    const float releaseStep = 1.0f / (Release(tone) * fs);
    const float decayFactor = env.decay > 0.0f ? std::exp(-1.0f / (env.decay * fs)) : 1.0f;
    float* mixed = out.data() + start;
    const float attackStep = attackSamples > 0 ? 1.0f / static_cast<float>(attackSamples) : 0.0f;
    for (std::size_t i = 0; i < attackSamples; ++i) {
        mixed[i] += voice[i] * static_cast<float>(i) * attackStep * tone.gain;
    }
    float fall = 1.0f;
    for (std::size_t i = attackSamples; i < count; ++i) {
        // `fall` is the share of the way down to sustain still left. With sustain 0.5 it is about
        // 0.37 after `decay` seconds, a level of about 0.68.
        float level = env.sustain + (1.0f - env.sustain) * fall;
        fall *= decayFactor;
        if (i >= heldSamples) {
            // Scales the level the decay has reached, so the release starts without a jump.
            // `count` is rounded up and `heldSamples` down, so the last samples can lie past the
            // fade's end; the max keeps them from turning negative.
            level *= std::max(0.0f, 1.0f - static_cast<float>(i - heldSamples) * releaseStep);
        }
        mixed[i] += voice[i] * level * tone.gain;
    }
}

void AddBuffer(Buffer& out, std::size_t offset, const Buffer& in, float gain) {
    // If `offset` lies past the end, the gap is filled with silence.
    if (out.size() < offset + in.size()) {
        out.resize(offset + in.size(), 0.0f);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[offset + i] += in[i] * gain;
    }
}

std::vector<std::int16_t> ToPcm(const Buffer& samples, float peak, float rms) {
    float loudest = 0.0f;
    double energy = 0.0;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    // Stays 0 for an empty or silent buffer, which avoids dividing by zero and gives all-zero PCM.
    float scale = 0.0f;
    if (loudest > 0.0f) {
        const auto currentRms = static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
        // The stricter bound wins. With a loudest sample of 0.5 and an RMS of 0.25, limits of 0.9
        // and 0.2 allow factors of 1.8 and 0.8, so 0.8 is used.
        scale = std::min(std::clamp(peak, 0.0f, 1.0f) / loudest, std::clamp(rms, 0.0f, 1.0f) / currentRms) *
                32767.0f;
    }
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float value = samples[i] * scale;
        // The cast cuts towards zero, so half a step outwards first rounds to the nearest: 1.6
        // becomes 2 and -1.6 becomes -2.
        pcm[i] = static_cast<std::int16_t>(value >= 0.0f ? value + 0.5f : value - 0.5f);
    }
    return pcm;
}

// Twelve notes double the frequency: 81 gives 880 Hz and 60 about 261.6 Hz.
float NoteHz(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

}  // namespace bumpfall::synth
